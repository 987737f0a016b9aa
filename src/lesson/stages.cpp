// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/stages.h"

#include "stages/FrmCours1.h"
#include "stages/FrmCours2.h"
#include "stages/Reconstituer2.h"
#include "stages/milieu.h"
#include "stages/reconstituer.h"

namespace {
// One entry per stage: a maker that builds a new window on each call, the window name, and a
// function that lists the pictures a load shows without building anything.
struct Stage {
    Form *(*make)();
    const char *name;
    std::vector<PictureId> (*pictures)();
};
// Builds a stage's entry from its class alone, so the order table below names each class once.
template <class S> constexpr Stage stage()
{
    return {[]() -> Form * { return new S(); }, S::kName, &S::pictures};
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

// The number must lie in 0 to stageCount() - 1, because kOrder is indexed directly.
Form *makeStage(int number)
{
    return kOrder[number].make();
}

const char *stageName(int number)
{
    return kOrder[number].name;
}

std::vector<PictureId> stagePictures(int number)
{
    return kOrder[number].pictures();
}
