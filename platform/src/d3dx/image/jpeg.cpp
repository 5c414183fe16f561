// JPEG images through libjpeg. Its errors jump back here so that a bad file is
// a failure, and so does its warning that the file ends before its end of
// image; its other warnings are of damage it mends (stray bytes between
// markers, a scan whose coded data stops short, read as flat blocks), and the
// picture reads on as the platform reads it.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <jpeglib.h>
#include <jerror.h>
#include "com/budget.h"
#include "d3dx/image/decode.h"
#include "d3dx/image/jpeg_memory.h"

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

static void OnJpegError(j_common_ptr info) {
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    info->err->format_message(info, failure->message);
    std::longjmp(failure->jump, 1);
}

static void OnJpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;  // a trace
    if (info->err->msg_code == JWRN_JPEG_EOF) OnJpegError(info);  // the file is cut short
    info->err->num_warnings++;
}

// libjpeg's own progression writes 10 scans for a colour picture and 6 for a
// grey one, and the encoders that search for a smaller file choose among at
// most 64 scans; each scan is a pass over the picture's coefficients, so a
// file with more than any encoder writes is refused from its markers, before
// any scan is decoded (and again as libjpeg reads them, by its own count).
// A valid progression never sends a coefficient anew once it has been sent
// (only refines it a bit at a time), so files that repeat scans to make the
// decoder work are refused at the first repeat.
constexpr int kMostJpegScans = 64;
static const char kTooManyScans[] = "the file has more progressive scans than encoders write";

// The scans of a progressive file as libjpeg reads them: its progress monitor
// is called before each piece of input is taken in.
struct JpegScans {
    jpeg_progress_mgr manager;
    int seen = 0;
    signed char lowestBit[MAX_COMPONENTS][DCTSIZE2];  // sent so far, -1 before a coefficient's first scan
};

static uint32_t ReadBe16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

static void RefuseScan(j_common_ptr info, const char* reason) {
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    std::snprintf(failure->message, sizeof failure->message, "%s", reason);
    std::longjmp(failure->jump, 1);
}

static void OnJpegProgress(j_common_ptr common) {
    j_decompress_ptr info = reinterpret_cast<j_decompress_ptr>(common);
    JpegScans* scans = reinterpret_cast<JpegScans*>(info->progress);
    if (!info->progressive_mode || info->input_scan_number == scans->seen) return;
    scans->seen = info->input_scan_number;
    if (scans->seen > kMostJpegScans) RefuseScan(common, kTooManyScans);
    for (int i = 0; i < info->comps_in_scan; i++) {
        signed char* bits = scans->lowestBit[info->cur_comp_info[i]->component_index];
        for (int k = info->Ss; k <= info->Se; k++) {
            if (info->Ah == 0 && bits[k] >= 0) RefuseScan(common, "a progressive scan sends coefficients again");
            bits[k] = static_cast<signed char>(info->Al);
        }
    }
}

// Decodes into rows already sized by the caller; holds no C++ objects across
// the jump.
static bool ReadJpeg(jpeg_decompress_struct* info, JpegFailure* failure, const uint8_t* data,
                     size_t size, Image* out, uint8_t* row, std::string* why) {
    if (setjmp(failure->jump)) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) {
        std::snprintf(failure->message, sizeof failure->message, "CMYK JPEG images are not supported");
        return false;
    }
    info->out_color_space = JCS_RGB;
    uint32_t width = info->image_width, height = info->image_height;
    // The picture has its place before any scan is decoded: a texture the
    // device cannot hold costs no decoding.
    if (!PlaceImage(int(width), int(height), out, why)) return false;
    // A progressive file's scans are all read here.
    jpeg_start_decompress(info);
    if (info->output_width != width || info->output_height != height)
        return false;  // the picture must be the size its header gave
    for (JDIMENSION y = 0; y < info->output_height; y++) {
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(info, rows, 1);
        uint32_t* target = out->target + size_t(y) * out->width;
        for (JDIMENSION x = 0; x < info->output_width; x++)
            target[x] = PackArgb(255, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(info);
    return true;
}

// Reads the header alone, to size the picture before decoding.
static bool ReadJpegSize(jpeg_decompress_struct* info, JpegFailure* failure, const uint8_t* data,
                         size_t size) {
    if (setjmp(failure->jump)) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    return true;
}

// libjpeg's decompressor with its errors caught, destroyed however the
// decoding ends.
struct JpegReading {
    jpeg_decompress_struct info;
    JpegFailure failure;
    JpegScans scans;
    JpegMemory memory;
    JpegReading() {
        failure.message[0] = 0;
        info.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = OnJpegError;
        failure.manager.emit_message = OnJpegMessage;
        jpeg_create_decompress(&info);
        CountJpegMemory(reinterpret_cast<j_common_ptr>(&info), &memory);
        std::memset(&scans.manager, 0, sizeof scans.manager);
        std::memset(scans.lowestBit, -1, sizeof scans.lowestBit);
        scans.manager.progress_monitor = OnJpegProgress;
        info.progress = &scans.manager;
    }
    ~JpegReading() { jpeg_destroy_decompress(&info); }
};

// The scans the file holds before its end of image, counted from its markers
// alone (and no further than one past the limit), so that a file with far
// more than encoders write is refused before any of them is decoded.
static int CountScans(const uint8_t* data, size_t size) {
    int scans = 0;
    size_t at = 2;  // past the start of image
    while (at + 1 < size && scans <= kMostJpegScans) {
        if (data[at] != 0xFF) {
            at++;  // coded data
            continue;
        }
        uint8_t marker = data[at + 1];
        if (marker == 0xD9) break;  // end of image
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;  // a stuffed byte, fill, a restart marker
            continue;
        }
        if (at + 3 >= size) break;
        if (marker == 0xDA) scans++;
        at += 2 + ReadBe16(data + at + 2);  // the segment; coded data follows a scan's
    }
    return scans;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* why) {
    JpegReading reading;
    jpeg_decompress_struct* info = &reading.info;
    bool sized = ReadJpegSize(info, &reading.failure, data, size);
    uint32_t width = sized ? info->image_width : 0, height = sized ? info->image_height : 0;
    bool progressive = sized && info->progressive_mode;
    jpeg_abort_decompress(info);
    if (reading.memory.refused) throw std::bad_alloc();
    if (!sized) return Fail(why, (std::string("the JPEG file is malformed: ") + reading.failure.message).c_str());
    // No size of file bounds its picture: arithmetic coding sends a flat block
    // in a small fraction of a bit, and a scan whose coded data stops short is
    // read as flat blocks. What decoding costs is bounded by the picture's
    // size, the number of scans and the room the picture is given.
    if (!CheckImageSize(width, height, why)) return false;
    if (progressive && CountScans(data, size) > kMostJpegScans)
        return Fail(why, (std::string("the JPEG data cannot be decoded: ") + kTooManyScans).c_str());
    standin::BudgetVector<uint8_t> row(size_t(width) * 3);
    std::string unplaced;
    if (ReadJpeg(info, &reading.failure, data, size, out, row.data(), &unplaced)) return true;
    if (reading.memory.refused) throw std::bad_alloc();  // what libjpeg needed passed the budget
    if (!unplaced.empty()) return Fail(why, unplaced.c_str());  // the picture found no place
    return Fail(why, (std::string("the JPEG data cannot be decoded: ") + reading.failure.message).c_str());
}
