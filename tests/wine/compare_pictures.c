/* Compares two pictures of the same size (binary PPM), channel by channel:
 *     compare_pictures A.ppm B.ppm [DIFFERENCE.ppm]
 * Prints the mean absolute difference of each channel and the largest mean absolute
 * difference of any 8 x 8 block in any channel, both in percent of the range, and
 * writes the absolute difference as a picture when asked. Exits 0 when the pictures
 * match (every channel's mean within 1 %, no block beyond 25 %), 1 when they do not,
 * 2 when they cannot be read or differ in size. */
#include <stdio.h>
#include <stdlib.h>

enum { BLOCK = 8 };
static const double kMeanLimit = 1.0;
static const double kBlockLimit = 25.0;

typedef struct {
    int width, height;
    unsigned char *rgb;
} Picture;

static int read_picture(const char *path, Picture *picture) {
    FILE *in = fopen(path, "rb");
    int maximum = 0;
    if (!in) return 0;
    if (fscanf(in, "P6 %d %d %d", &picture->width, &picture->height, &maximum) != 3 ||
        maximum != 255 || picture->width <= 0 || picture->height <= 0 || fgetc(in) == EOF) {
        fclose(in);
        return 0;
    }
    size_t size = (size_t)picture->width * (size_t)picture->height * 3;
    picture->rgb = malloc(size);
    int complete = picture->rgb && fread(picture->rgb, 1, size, in) == size;
    fclose(in);
    return complete;
}

int main(int argc, char **argv) {
    Picture a, b;
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: %s A.ppm B.ppm [DIFFERENCE.ppm]\n", argv[0]);
        return 2;
    }
    if (!read_picture(argv[1], &a) || !read_picture(argv[2], &b)) {
        fprintf(stderr, "compare_pictures: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        fprintf(stderr, "compare_pictures: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 2;
    }
    size_t count = (size_t)a.width * (size_t)a.height;
    unsigned char *difference = malloc(count * 3);
    double sum[3] = {0, 0, 0};
    for (size_t i = 0; i < count * 3; i++) {
        difference[i] = (unsigned char)abs(a.rgb[i] - b.rgb[i]);
        sum[i % 3] += difference[i];
    }
    double worst = 0;
    for (int by = 0; by < a.height; by += BLOCK) {
        for (int bx = 0; bx < a.width; bx += BLOCK) {
            double block[3] = {0, 0, 0};
            int pixels = 0;
            for (int y = by; y < by + BLOCK && y < a.height; y++) {
                for (int x = bx; x < bx + BLOCK && x < a.width; x++, pixels++) {
                    for (int c = 0; c < 3; c++) block[c] += difference[((size_t)y * a.width + x) * 3 + c];
                }
            }
            for (int c = 0; c < 3; c++) {
                double percent = 100.0 * block[c] / (255.0 * pixels);
                if (percent > worst) worst = percent;
            }
        }
    }
    int match = worst <= kBlockLimit;
    printf("mean");
    for (int c = 0; c < 3; c++) {
        double percent = 100.0 * sum[c] / (255.0 * (double)count);
        printf(" %.4f", percent);
        if (percent > kMeanLimit) match = 0;
    }
    printf(" %% block %.2f %%\n", worst);
    if (argc == 4) {
        FILE *out = fopen(argv[3], "wb");
        if (!out) {
            fprintf(stderr, "compare_pictures: cannot write %s\n", argv[3]);
            return 2;
        }
        fprintf(out, "P6\n%d %d\n255\n", a.width, a.height);
        fwrite(difference, 1, count * 3, out);
        fclose(out);
    }
    return match ? 0 : 1;
}
