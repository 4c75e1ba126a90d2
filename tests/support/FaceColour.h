#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <map>

namespace bmtest {

// The colour that most of the widget's inside is painted in (its frame, the
// outer three pixels, left out): what the user sees as its face.
inline QColor faceColour(QWidget* w)
{
    const QImage image = w->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

} // namespace bmtest
