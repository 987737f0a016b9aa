#pragma once

class Form;

// The lesson's five stages in their fixed order, 0 being the start window.
int stageCount();
Form *makeStage(int number);
