/*
 * Keeps the stages in a fixed order as a table of factories, each allocating a new window, paired
 * with the window class's kName, which can be read without making the stage.
 */
#include "flow/stages.h"

#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"

namespace {
struct Stage {
    Form *(*make)();
    const char *name;
};
template <class S> constexpr Stage stage()
{
    return {[]() -> Form * { return new S(); }, S::kName};
}

constexpr Stage kOrder[] = {
    stage<milieu>(),        stage<FrmCours1>(), stage<reconstituer>(),
    stage<Reconstituer2>(), stage<FrmCours2>(),
};
} // namespace

int stageCount()
{
    return int(std::size(kOrder));
}

Form *makeStage(int number)
{
    // The number must lie between 0 and stageCount() minus 1; nothing checks it.
    return kOrder[number].make();
}

const char *stageName(int number)
{
    return kOrder[number].name;
}
