// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

#include <cstddef>

// Control arrays: controls sharing one name, told apart by an index from 0. Every event of
// the array reaches one handler, which receives the index of the control concerned.

template <class T, std::size_t N>
void bindArray(const Form &form, const char *name, T *(&controls)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = form.control<T>(name, int(i));
}

template <class T, std::size_t N, class Signal, class Handler>
void onEach(T *(&controls)[N], Signal signal, QObject *context, Handler handler)
{
    for (std::size_t i = 0; i < N; ++i)
        QObject::connect(controls[i], signal, context, [handler, i] { handler(int(i)); });
}

template <class T, std::size_t N, class Signal, class Handler>
void onEachWithValue(T *(&controls)[N], Signal signal, QObject *context, Handler handler)
{
    for (std::size_t i = 0; i < N; ++i)
        QObject::connect(controls[i], signal, context,
                         [handler, i](int value) { handler(int(i), value); });
}
