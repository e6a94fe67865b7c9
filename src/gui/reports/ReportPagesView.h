#pragma once

#include "core/reports/RenderedReport.h"

#include <QWidget>

// The pages of a report one under the other on a grey desk, at a zoom, with one found item
// marked. It is as large as all its pages; a scroll area shows a part of it.
class ReportPagesView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPagesView(const RenderedReport &report, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom at which a page's width, or its whole page, fills `area` (pixels).
    double zoomToFitWidth(int width) const;
    double zoomToFitPage(const QSize &area) const;

    // A page's place in the view, in pixels; the page under a height.
    QRect pageRect(int page) const;
    int pageAt(int y) const;
    // The place of an item of a page, in pixels.
    QRect itemRect(int page, int item) const;

    struct Match {
        int page = -1;
        int item = -1;
    };
    const Match &marked() const { return m_marked; }
    void mark(Match match);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double dotsPerMillimetre() const;
    QSize pageSize() const;

    const RenderedReport &m_report;
    double m_zoom = 1.0;
    Match m_marked;
};
