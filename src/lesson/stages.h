// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class Form;
enum class PictureId : int;

// The lesson's five stages in their fixed order, 0 being the start window.
int stageCount();
Form *makeStage(int number);

// The window name of a stage and the pictures a load of it shows, known before it is made.
const char *stageName(int number);
std::vector<PictureId> stagePictures(int number);
