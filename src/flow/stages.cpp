#include "flow/stages.h"

#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"

namespace {
using Maker = Form *(*)();
template <class Stage> Form *make()
{
    return new Stage();
}

constexpr Maker kOrder[] = {
    make<milieu>, make<FrmCours1>, make<reconstituer>, make<Reconstituer2>, make<FrmCours2>,
};
constexpr const char *kNames[] = {"milieu", "FrmCours1", "reconstituer", "Reconstituer2",
                                  "FrmCours2"};
static_assert(std::size(kNames) == std::size(kOrder));
} // namespace

const char *stageName(int number)
{
    return kNames[number];
}

int stageCount()
{
    return int(std::size(kOrder));
}

Form *makeStage(int number)
{
    return kOrder[number]();
}
