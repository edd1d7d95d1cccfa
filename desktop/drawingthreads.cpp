// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/drawingthreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace {

// What other systems give such a thread by default (macOS: 512 KiB), where Qt runs the same parts;
// those keep a few KiB of pixels on the stack.
constexpr unsigned stackSize = 512 * 1024;
// Kept for the process's life, so a few: a fill over the whole window draws no faster on more
// (1280 x 800, a gradient, an antialiased ellipse and a fill under a clip of two rectangles:
// 2.2 ms on 4 threads and on 15).
constexpr int mostThreads = 4;

// A thread that fails to start says so only through Qt's log, as the pool starts it.
int failedStarts = 0;
QtMessageHandler nextHandler = nullptr;

void countFailedStarts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) ++failedStarts;
    nextHandler(type, context, message);
}

} // namespace

bool startDrawingThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setStackSize(stackSize);
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), mostThreads));
    const int threads = pool->maxThreadCount();
    // Each waits at the gate until all have been asked for, so that each start makes a thread
    // instead of handing its work to one that is done already.
    const auto gate = std::make_shared<QSemaphore>();
    nextHandler = qInstallMessageHandler(countFailedStarts);
    for (int i = 0; i < threads; ++i)
        pool->start([gate] { gate->acquire(); });
    qInstallMessageHandler(nextHandler);
    gate->release(threads);
    return failedStarts == 0;
}
