/*
 * Builds thumbnails on the thread pool and hands them to receivers strictly in list order. start
 * maps every path through Thumbnails::Make with QtConcurrent::mapped. The watcher's resultsReadyAt
 * signal lets collect drop each result into its slot in m_results, whatever order results arrive
 * in. handOver then emits every consecutive filled slot starting at m_next. The watcher's finished
 * signal also calls handOver, which clears the watcher and emits finished once every slot has been
 * handed over.
 */
#include "core/imaging/ThumbnailBatch.h"

#include "core/imaging/Thumbnail.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

ThumbnailBatch::ThumbnailBatch(QObject *parent) : QObject(parent) {}

ThumbnailBatch::~ThumbnailBatch() {
    if (m_watcher) {
        // Disconnecting first means that no collect or handOver call reaches a half-destroyed
        // object while the wait runs.
        m_watcher->disconnect(this);
        m_watcher->cancel();
        m_watcher->waitForFinished();
    }
}

void ThumbnailBatch::start(const QStringList &paths, const QColor &face) {
    cancel();
    // Every slot starts empty; a slot that is still empty is what stops handOver at a gap.
    m_results.assign(size_t(paths.size()), std::nullopt);
    m_next = 0;
    m_watcher = new QFutureWatcher<Result>(this);
    connect(m_watcher, &QFutureWatcher<Result>::resultsReadyAt, this, &ThumbnailBatch::collect);
    connect(m_watcher, &QFutureWatcher<Result>::finished, this, &ThumbnailBatch::handOver);
    m_watcher->setFuture(QtConcurrent::mapped(paths, [face](const QString &path) {
        Result result;
        // Checking the file first marks a missing file as missing instead of reporting it as a
        // decode error.
        if (!QFileInfo(path).isFile()) {
            result.missing = true;
            return result;
        }
        result.thumbnail = Thumbnails::Make(path, face, &result.error);
        return result;
    }));
}

// A cancelled batch still runs the decodes it had started; its watcher goes once they are done.
void ThumbnailBatch::cancel() {
    if (!m_watcher)
        return;
    QFutureWatcher<Result> *old = m_watcher;
    m_watcher = nullptr;
    // Disconnecting means late results of the old future never reach collect or handOver for the
    // new batch.
    old->disconnect(this);
    old->cancel();
    if (old->isFinished())
        old->deleteLater();
    else
        connect(old, &QFutureWatcher<Result>::finished, old, &QObject::deleteLater);
    m_results.clear();
    m_next = 0;
}

void ThumbnailBatch::collect(int begin, int end) {
    if (!m_watcher)
        return;
    // Results can arrive out of order, for example index 3 before index 1; they are only stored
    // here, and handOver keeps the order.
    for (int i = begin; i < end && size_t(i) < m_results.size(); ++i)
        m_results[size_t(i)] = m_watcher->resultAt(i);
    handOver();
}

// Whoever receives a thumbnail may ask the user something, and results go on arriving while the
// question is open; they wait their turn, so the order holds.
void ThumbnailBatch::handOver() {
    // When a receiver opens a dialog, the nested event loop can run collect again; this inner call
    // returns at once, and the outer loop emits the newly stored results.
    if (m_handingOver || !m_watcher)
        return;
    m_handingOver = true;
    QFutureWatcher<Result> *watcher = m_watcher;
    // A receiver may call cancel or start while thumbnailReady is being emitted; the watcher
    // comparison then ends the loop.
    while (m_watcher == watcher && size_t(m_next) < m_results.size() &&
           m_results[size_t(m_next)]) {
        const Result result = *m_results[size_t(m_next)];
        // Resetting the slot frees the image once it has been handed over.
        m_results[size_t(m_next)].reset();
        const int index = m_next++;
        emit thumbnailReady(index, result);
    }
    m_handingOver = false;
    if (m_watcher == watcher && size_t(m_next) == m_results.size() && watcher->isFinished()) {
        m_watcher = nullptr;
        watcher->deleteLater();
        emit finished();
    }
}
