#include "settings/ui/controls/glyph_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace wexen::settings {

namespace {

// Each picture is drawn on a 16 by 16 grid and scaled to the requested size.
void DrawGlyph(QPainter& p, char32_t glyph) {
    switch (glyph) {
    case 0xE713: { // settings: a gear
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(8 + 5 * std::cos(a), 8 + 5 * std::sin(a)),
                       QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a)));
        }
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    case 0xE737: // window
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
        p.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
        break;
    case 0xE756: // command prompt
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(6.5, 8), QPointF(4, 10)}));
        p.drawLine(QPointF(8, 10.5), QPointF(12, 10.5));
        break;
    case 0xE77F: // paste: a clipboard
        p.drawRoundedRect(QRectF(3, 2.5, 10, 12.5), 1, 1);
        p.drawRect(QRectF(6, 1, 4, 3));
        break;
    case 0xE8A9: // view: four panes
        p.drawRect(QRectF(1.5, 1.5, 5.5, 5.5));
        p.drawRect(QRectF(9, 1.5, 5.5, 5.5));
        p.drawRect(QRectF(1.5, 9, 5.5, 5.5));
        p.drawRect(QRectF(9, 9, 5.5, 5.5));
        break;
    case 0xE8B7: // folder
        p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(6, 3), QPointF(7.5, 4.5),
                                 QPointF(14.5, 4.5), QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        break;
    case 0xE765: // keyboard
        p.drawRoundedRect(QRectF(1, 4, 14, 8.5), 1, 1);
        for (int i = 0; i < 5; ++i)
            p.drawPoint(QPointF(3.5 + i * 2.25, 6.5));
        p.drawLine(QPointF(5, 10), QPointF(11, 10));
        break;
    case 0xE790: { // colour: a four-pointed spark
        QPainterPath spark;
        spark.moveTo(8, 1);
        spark.quadTo(8.8, 7.2, 15, 8);
        spark.quadTo(8.8, 8.8, 8, 15);
        spark.quadTo(7.2, 8.8, 1, 8);
        spark.quadTo(7.2, 7.2, 8, 1);
        p.drawPath(spark);
        break;
    }
    case 0xE11A: // find
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.drawLine(QPointF(9.8, 9.8), QPointF(14.5, 14.5));
        break;
    case 0xE113: { // favorite: a five-pointed star
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 == 0 ? 7 : 2.9;
            star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case 0xE74A: // up: an arrow
        p.drawLine(QPointF(8, 14), QPointF(8, 2));
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(8, 2), QPointF(13, 7)}));
        break;
    case 0xE74B: // down: an arrow
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(8, 14), QPointF(13, 9)}));
        break;
    case 0xE74D: // delete: a bin
        p.drawLine(QPointF(2, 3.5), QPointF(14, 3.5));
        p.drawPolyline(QPolygonF({QPointF(6, 3.5), QPointF(6.5, 1.5), QPointF(9.5, 1.5), QPointF(10, 3.5)}));
        p.drawPolygon(QPolygonF({QPointF(3.5, 3.5), QPointF(4.5, 14.5), QPointF(11.5, 14.5), QPointF(12.5, 3.5)}));
        p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 12));
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12));
        break;
    default:
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    }
}

} // namespace

bool HasGlyphPicture(char32_t glyph) {
    switch (glyph) {
    case 0xE713: case 0xE737: case 0xE756: case 0xE77F: case 0xE8A9:
    case 0xE8B7: case 0xE765: case 0xE790: case 0xE11A: case 0xE113:
    case 0xE74A: case 0xE74B: case 0xE74D:
        return true;
    default:
        return false;
    }
}

QIcon GlyphIcon(char32_t glyph, int size, QColor color) {
    QIcon icon;
    for (int ratio : {1, 2}) {
        QPixmap pixmap(size * ratio, size * ratio);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size * ratio / 16.0, size * ratio / 16.0);
            p.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            DrawGlyph(p, glyph);
        }
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

FontIcon::FontIcon(char32_t glyph, int fontSize, QWidget* parent)
    : QLabel(parent), glyph_(static_cast<uint>(glyph)) {
    setPixmap(GlyphIcon(glyph, fontSize).pixmap(fontSize, fontSize));
    setFixedSize(fontSize, fontSize);
}

} // namespace wexen::settings
