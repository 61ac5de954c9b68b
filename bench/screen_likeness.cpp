// How alike pictures are, as a player sees them at a glance: each PNG is cut into a grid of
// 36 columns by 64 rows, each cell is its mean colour, and two pictures differ by the mean
// absolute difference of their cells' channels on a 0..1 scale. Prints the matrix of every
// pair and the smallest entry with its pair.
//
//   screen_likeness a.png b.png ...
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int columns = 36, rows = 64;

bool Cells(const char* file, std::vector<double>& cells) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file, &w, &h, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "screen_likeness: cannot read %s: %s\n", file, stbi_failure_reason());
        return false;
    }
    if (w < columns || h < rows) {
        std::fprintf(stderr, "screen_likeness: %s is %dx%d, smaller than the %dx%d grid\n", file, w, h, columns, rows);
        stbi_image_free(pixels);
        return false;
    }
    cells.assign(columns * rows * 3, 0.0);
    std::vector<int> counts(columns * rows, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cell = (y * rows / h) * columns + x * columns / w;
            ++counts[cell];
            for (int c = 0; c < 3; ++c) cells[cell * 3 + c] += pixels[(static_cast<size_t>(y) * w + x) * 3 + c];
        }
    for (int cell = 0; cell < columns * rows; ++cell)
        for (int c = 0; c < 3; ++c) cells[cell * 3 + c] /= counts[cell] * 255.0;
    stbi_image_free(pixels);
    return true;
}

double Difference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen_likeness a.png b.png ...\n");
        return 2;
    }
    const int n = argc - 1;
    std::vector<std::vector<double>> cells(n);
    for (int i = 0; i < n; ++i)
        if (!Cells(argv[i + 1], cells[i])) return 1;
    double least = 1e9;
    int leastA = 0, leastB = 1;
    std::printf("%6s", "");
    for (int j = 0; j < n; ++j) std::printf("%6d", j + 1);
    std::printf("\n");
    for (int i = 0; i < n; ++i) {
        std::printf("%6d", i + 1);
        for (int j = 0; j < n; ++j) {
            if (i == j) {
                std::printf("%6s", "-");
                continue;
            }
            const double d = Difference(cells[i], cells[j]);
            std::printf("%6.3f", d);
            if (i < j && d < least) {
                least = d;
                leastA = i;
                leastB = j;
            }
        }
        std::printf("\n");
    }
    std::printf("least %.4f between %s and %s\n", least, argv[leastA + 1], argv[leastB + 1]);
    return 0;
}
