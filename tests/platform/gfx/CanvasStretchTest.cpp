#include "platform/gfx/Canvas.h"

#include <gtest/gtest.h>

#include <climits>

using namespace gfx;

namespace {

// The documented source-pixel rule, one pixel at a time: destination pixel
// (dest.left + i, dest.top + j) takes source pixel
// (source.left + i * sw / dw, source.top + j * sh / dh) when that lies in src.
void NaiveStretch(Bitmap& target, const Rect& dest, const Bitmap& src, const Rect& source,
                  const Pixel* key) {
    if (dest.Empty() || source.Empty())
        return;
    for (int y = std::max(dest.top, 0); y < std::min(dest.bottom, target.Height()); ++y)
        for (int x = std::max(dest.left, 0); x < std::min(dest.right, target.Width()); ++x) {
            const long long sx = source.left + (0LL + x - dest.left) *
                                                   (0LL + source.right - source.left) /
                                                   (0LL + dest.right - dest.left);
            const long long sy = source.top + (0LL + y - dest.top) *
                                                  (0LL + source.bottom - source.top) /
                                                  (0LL + dest.bottom - dest.top);
            if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height())
                continue;
            const Pixel p = src.At((int)sx, (int)sy);
            if (!key || p != *key)
                target.Set(x, y, p);
        }
}

Bitmap Numbered(int w, int h) {
    Bitmap b(w, h);
    for (int i = 0; i < w * h; ++i)
        b.Pixels()[i] = (i % 3 == 0) ? 0x00FF00 : 0x010000 + i;
    return b;
}

} // namespace

TEST(CanvasStretch, EveryPixelFollowsTheSourcePixelRule) {
    const Bitmap src = Numbered(7, 5);
    const struct {
        Rect dest, source;
    } cases[] = {
        {{0, 0, 7, 5}, {0, 0, 7, 5}},               // 1:1
        {{-3, -2, 4, 3}, {0, 0, 7, 5}},             // 1:1, off the target's top left
        {{2, 1, 9, 6}, {-2, -1, 5, 4}},             // 1:1, source partly outside src
        {{0, 0, 11, 9}, {0, 0, 7, 5}},              // enlarge, odd ratio
        {{-5, -4, 20, 13}, {1, 1, 6, 4}},           // enlarge, clipped on every side
        {{1, 1, 4, 3}, {0, 0, 7, 5}},               // shrink
        {{0, 0, 10, 8}, {-3, -2, 9, 7}},            // source larger than src on every side
        {{3, 2, 10, 8}, {5, 3, 12, 9}},             // source running off src's bottom right
        {{0, 0, 10, 8}, {6, 4, 7, 5}},              // one source pixel over the whole target
        {{4, 4, 4, 8}, {0, 0, 7, 5}},               // empty destination
        {{INT_MIN, -5, INT_MAX, 20}, {0, 0, 7, 5}}, // wider than the int range
        {{0, 0, 10, 8}, {INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX}}, // source likewise
        {{5, 0, 10, 8}, {INT_MIN, 0, INT_MIN + 5, 8}},                 // 1:1, source far left
    };
    const Pixel key = 0x00FF00;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.dest.left << "," << c.dest.top << "," << c.dest.right << ","
                     << c.dest.bottom << " <- " << c.source.left << "," << c.source.top << ","
                     << c.source.right << "," << c.source.bottom);
        for (bool transparent : {false, true}) {
            Bitmap expected(10, 8, 0x777777);
            Bitmap actual(10, 8, 0x777777);
            NaiveStretch(expected, c.dest, src, c.source, transparent ? &key : nullptr);
            Canvas canvas(actual);
            if (transparent)
                canvas.CopyRectTransparent(c.dest, src, c.source, ToColor(key));
            else
                canvas.CopyRect(c.dest, src, c.source);
            EXPECT_TRUE(actual == expected) << (transparent ? "transparent" : "plain");
        }
    }
}
