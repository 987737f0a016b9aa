#include "flow/launch.h"

int main(int, char **argv)
{
    return runLesson(argv[0]);
}
