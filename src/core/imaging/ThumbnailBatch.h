#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

// Makes the thumbnails of a list of picture files on the thread pool, so that a page of photos
// never holds up the window, and hands them over in the order of the list, each as soon as it
// and all before it are done.
class ThumbnailBatch : public QObject {
    Q_OBJECT
public:
    struct Result {
        QImage thumbnail; // null when the file is missing or could not be read
        bool missing = false; // no file at the path
        QString error;        // why a file that is there could not be read
    };

    explicit ThumbnailBatch(QObject *parent = nullptr);
    // Waits for the decodes already running (at most one per core); the rest are dropped.
    ~ThumbnailBatch() override;

    // Starts on `paths`, dropping whatever an earlier start had not handed over yet.
    // `face` is the colour the thumbnails are drawn on.
    void start(const QStringList &paths, const QColor &face);
    // Drops everything not handed over yet; nothing more is signalled.
    void cancel();
    bool isRunning() const { return m_watcher != nullptr; }

signals:
    // For index 0, 1, 2 … in turn.
    void thumbnailReady(int index, const ThumbnailBatch::Result &result);
    // After the last one, when the batch ran to its end.
    void finished();

private:
    void collect(int begin, int end);
    void handOver();

    QFutureWatcher<Result> *m_watcher = nullptr;
    std::vector<std::optional<Result>> m_results;
    int m_next = 0;
    bool m_handingOver = false;
};
