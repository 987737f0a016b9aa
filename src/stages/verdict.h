// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a judge decides about one answer: whether it is right, and the feedback message.
struct Verdict {
    bool right = false;
    QString text;
    QString title;

    friend bool operator==(const Verdict &a, const Verdict &b)
    {
        return a.right == b.right && a.text == b.text && a.title == b.title;
    }
};
