// The effect textures: the engine glow and four frames of fence lightning.
// Both are drawn added to the picture, so wherever they are black they leave
// it unchanged.
#include <cmath>
#include "assetgen.h"
#include "bmp_writer.h"

static const int kGlowSize = 64;
static const float kGlowRadius = 30.0f;  // everything beyond is black, edges and corners too
static const int kLightningSize = 128;
static const float kLightningMargin = 8.0f;  // bolts keep this far from the edges

static uint32_t ToByte(float v) {
    if (v <= 0.0f) return 0;
    if (v >= 1.0f) return 255;
    return uint32_t(v * 255.0f + 0.5f);
}

static uint32_t Rgb(float r, float g, float b) { return ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b); }

// A warm white core fading through orange to black.
static std::vector<uint32_t> MakeGlow() {
    std::vector<uint32_t> pixels(kGlowSize * kGlowSize);
    float centre = (kGlowSize - 1) * 0.5f;
    for (int y = 0; y < kGlowSize; y++) {
        for (int x = 0; x < kGlowSize; x++) {
            float dx = x - centre, dy = y - centre;
            float s = 1.0f - std::sqrt(dx * dx + dy * dy) / kGlowRadius;
            if (s < 0.0f) s = 0.0f;
            float red = (2.0f * s < 1.0f ? 2.0f * s : 1.0f) * s;
            pixels[y * kGlowSize + x] = Rgb(red, s * s * (0.6f + 0.35f * s), s * s * s * 0.8f);
        }
    }
    return pixels;
}

// The generator's own random numbers (xorshift), so every run is the same.
struct BoltRandom {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }  // 0 to 1
    float Signed() { return Unit() * 2.0f - 1.0f; }                       // -1 to 1
};

struct BoltPoint {
    float x, y;
};

static float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// A jagged path from a to b: each segment's midpoint pushed sideways, halving
// down to a few pixels.
static std::vector<BoltPoint> MakeBoltPath(BoltPoint a, BoltPoint b, BoltRandom* random) {
    std::vector<BoltPoint> path = {a, b};
    float jag = 0.28f;
    for (int level = 0; level < 5; level++) {
        std::vector<BoltPoint> finer;
        for (size_t i = 0; i + 1 < path.size(); i++) {
            BoltPoint p = path[i], q = path[i + 1];
            float dx = q.x - p.x, dy = q.y - p.y;
            float push = random->Signed() * jag;
            BoltPoint mid = {(p.x + q.x) * 0.5f - dy * push, (p.y + q.y) * 0.5f + dx * push};
            mid.x = Clamp(mid.x, kLightningMargin, kLightningSize - 1 - kLightningMargin);
            mid.y = Clamp(mid.y, kLightningMargin, kLightningSize - 1 - kLightningMargin);
            finer.push_back(p);
            finer.push_back(mid);
        }
        finer.push_back(path.back());
        path = finer;
    }
    return path;
}

// Lights the pixels near the segment p-q: a bright core a pixel wide and a
// halo that has fallen to nothing three pixels out.
static void DrawBoltSegment(std::vector<float>* light, BoltPoint p, BoltPoint q, float strength) {
    float dx = q.x - p.x, dy = q.y - p.y;
    float lengthSquared = dx * dx + dy * dy;
    int x0 = int(std::floor((p.x < q.x ? p.x : q.x) - 3)), x1 = int(std::ceil((p.x > q.x ? p.x : q.x) + 3));
    int y0 = int(std::floor((p.y < q.y ? p.y : q.y) - 3)), y1 = int(std::ceil((p.y > q.y ? p.y : q.y) + 3));
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            if (x < 0 || y < 0 || x >= kLightningSize || y >= kLightningSize) continue;
            float t = lengthSquared > 0 ? ((x - p.x) * dx + (y - p.y) * dy) / lengthSquared : 0;
            t = Clamp(t, 0.0f, 1.0f);
            float ex = x - (p.x + t * dx), ey = y - (p.y + t * dy);
            float d = std::sqrt(ex * ex + ey * ey);
            float fall = d < 0.8f ? 1.0f : Clamp(1.0f - (d - 0.8f) / 2.2f, 0.0f, 1.0f);
            float v = strength * fall * fall;
            float& here = (*light)[y * kLightningSize + x];
            if (v > here) here = v;
        }
    }
}

static void DrawBolt(std::vector<float>* light, const std::vector<BoltPoint>& path, float strength) {
    for (size_t i = 0; i + 1 < path.size(); i++) DrawBoltSegment(light, path[i], path[i + 1], strength);
}

static BoltPoint RandomPoint(BoltRandom* random, float x, float y, float spread) {
    float low = kLightningMargin, high = kLightningSize - 1 - kLightningMargin;
    return {Clamp(x + random->Signed() * spread, low, high), Clamp(y + random->Signed() * spread, low, high)};
}

// One frame: two discharges across the square, each with a few side branches.
static std::vector<uint32_t> MakeLightning(uint32_t seed) {
    BoltRandom random{seed};
    std::vector<float> light(kLightningSize * kLightningSize, 0.0f);
    float low = kLightningMargin, high = kLightningSize - 1 - kLightningMargin;
    for (int bolt = 0; bolt < 2; bolt++) {
        BoltPoint from = RandomPoint(&random, low, 40.0f + 48.0f * random.Unit(), 0.0f);
        BoltPoint to = RandomPoint(&random, high, 40.0f + 48.0f * random.Unit(), 0.0f);
        if (bolt == 1) {  // the second runs top to bottom
            from = RandomPoint(&random, 40.0f + 48.0f * random.Unit(), low, 0.0f);
            to = RandomPoint(&random, 40.0f + 48.0f * random.Unit(), high, 0.0f);
        }
        std::vector<BoltPoint> path = MakeBoltPath(from, to, &random);
        DrawBolt(&light, path, 1.0f);
        for (int branch = 0; branch < 3; branch++) {
            BoltPoint start = path[4 + random.Next() % (path.size() - 8)];
            BoltPoint end = RandomPoint(&random, start.x, start.y, 36.0f);
            DrawBolt(&light, MakeBoltPath(start, end, &random), 0.55f);
        }
    }
    std::vector<uint32_t> pixels(light.size());
    for (size_t i = 0; i < light.size(); i++) {
        float v = light[i];
        pixels[i] = Rgb(1.1f * v * v, 0.45f * v + 0.6f * v * v, 1.6f * v);
    }
    return pixels;
}

bool WriteEffectTextures(const std::string& folder) {
    if (!WriteAssetFile(folder, "glow.bmp", EncodeBmp24(kGlowSize, kGlowSize, MakeGlow()))) return false;
    static const uint32_t kSeeds[4] = {0x2545F491u, 0x9E3779B9u, 0x6C8E9CF5u, 0xB5297A4Du};
    for (int frame = 0; frame < 4; frame++) {
        std::string name = "eclairs" + std::to_string(frame + 1) + ".bmp";
        std::vector<uint32_t> pixels = MakeLightning(kSeeds[frame]);
        if (!WriteAssetFile(folder, name, EncodeBmp24(kLightningSize, kLightningSize, pixels))) return false;
    }
    return true;
}
