#pragma once

class Form;

// The lesson's five stages in their fixed order, 0 being the start window.
int stageCount();
Form *makeStage(int number);

// The window name of a stage, known before the stage is made.
const char *stageName(int number);
