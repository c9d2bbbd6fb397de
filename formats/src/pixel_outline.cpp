#include "pixel_outline.h"

#include <cstring>

namespace bmf {
namespace {

// Directions of an edge, counter-clockwise from +x with y up: a right turn is -1 (mod 4).
enum : std::uint8_t { kRight = 0, kUp = 1, kLeft = 2, kDown = 3 };
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, -1, 0, 1};  // on the vertex grid, whose rows run downwards

std::uint8_t RightTurn(std::uint8_t direction) { return static_cast<std::uint8_t>((direction + 3) % 4); }

}  // namespace

TPixelOutline TracePixels(const TBmfGlyph& glyph, std::uint8_t index) {
    TPixelOutline outline;
    const int width = glyph.Width;
    const int height = glyph.Height;
    if (width == 0 || height == 0) return outline;
    // The pixels with a border of background, so that no neighbour needs a bounds check.
    const int stride = width + 2;
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(stride) * (height + 2), 0);
    const std::uint8_t* source = glyph.Pixels.data();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &ink[static_cast<std::size_t>(y + 1) * stride + 1];
        const std::uint8_t* pixels = source + static_cast<std::size_t>(y) * width;
        if (index == 0) {
            for (int x = 0; x < width; ++x) row[x] = pixels[x] != 0;
        } else {
            for (int x = 0; x < width; ++x) row[x] = pixels[x] == index;
        }
    }
    // At each vertex of the grid, a bit per direction of a boundary edge that starts
    // there, directed so that the ink is on its right. Without branches: each vertex
    // takes the bits its two neighbouring pixels give, across and along.
    const int vertexStride = width + 1;
    std::vector<std::uint8_t> edges(static_cast<std::size_t>(vertexStride) * (height + 1), 0);
    auto vertex = [&](int x, int y) { return static_cast<std::size_t>(y) * vertexStride + x; };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &ink[static_cast<std::size_t>(y + 1) * stride + 1];
        std::uint8_t* top = &edges[vertex(0, y)];
        std::uint8_t* bottom = &edges[vertex(0, y + 1)];
        for (int x = 0; x <= width; ++x) {
            const std::uint8_t left = row[x - 1], here = row[x];
            bottom[x] |= static_cast<std::uint8_t>((here & (left ^ 1)) << kUp);  // the left side of `here`
            top[x] |= static_cast<std::uint8_t>((left & (here ^ 1)) << kDown);   // the right side of `left`
        }
    }
    for (int y = 0; y <= height; ++y) {
        const std::uint8_t* above = &ink[static_cast<std::size_t>(y) * stride + 1];
        const std::uint8_t* below = above + stride;
        std::uint8_t* line = &edges[vertex(0, y)];
        for (int x = 0; x < width; ++x) {
            line[x] |= static_cast<std::uint8_t>((below[x] & (above[x] ^ 1)) << kRight);     // the top of `below`
            line[x + 1] |= static_cast<std::uint8_t>((above[x] & (below[x] ^ 1)) << kLeft);  // the bottom of `above`
        }
    }
    // Each edge is walked once. Where two regions meet at a corner a vertex has two edges
    // out; the walk turns right there, which keeps each region's contour to itself.
    std::vector<std::uint8_t> contour;  // the direction out of each vertex walked
    std::vector<std::size_t> walked;
    const std::size_t vertexCount = edges.size();
    for (std::size_t start = 0; start < vertexCount; ++start) {
        // Most vertices start no edge: skip them eight at a time.
        std::uint64_t eight = 0;
        while (start + 8 <= vertexCount && (std::memcpy(&eight, &edges[start], 8), eight == 0)) start += 8;
        if (start >= vertexCount) break;
        while (edges[start] != 0) {
            const std::uint8_t startEdges = edges[start];
            std::uint8_t direction = 0;
            while (!(startEdges & (1 << direction))) ++direction;
            const std::uint8_t firstDirection = direction;
            contour.clear();
            walked.clear();
            std::size_t at = start;
            for (;;) {
                edges[at] &= static_cast<std::uint8_t>(~(1 << direction));
                contour.push_back(direction);
                walked.push_back(at);
                const int x = static_cast<int>(at % vertexStride) + kDx[direction];
                const int y = static_cast<int>(at / vertexStride) + kDy[direction];
                at = vertex(x, y);
                const std::uint8_t out = at == start ? startEdges : edges[at];
                std::uint8_t next = RightTurn(direction);
                if (!(out & (1 << next))) {
                    next = direction;
                    if (!(out & (1 << next))) next = static_cast<std::uint8_t>((direction + 1) % 4);
                }
                // Every vertex has as many edges out as in, so this cannot happen; should it,
                // the contour ends rather than the walk going round for ever.
                if (!(out & (1 << next))) break;
                if (at == start && next == firstDirection) break;
                direction = next;
            }
            // The corners: the vertices where the direction changes.
            const std::size_t count = contour.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (contour[i] == contour[(i + count - 1) % count]) continue;
                const int x = static_cast<int>(walked[i] % vertexStride);
                const int y = static_cast<int>(walked[i] / vertexStride);
                outline.Points.push_back({x, height - y});
            }
            outline.ContourEnds.push_back(static_cast<std::uint32_t>(outline.Points.size() - 1));
        }
    }
    return outline;
}

}  // namespace bmf
