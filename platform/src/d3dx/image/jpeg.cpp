// JPEG images through libjpeg. Its errors, and its warnings about corrupt or
// truncated data, jump back here so that a bad file is a failure.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include "d3dx/image/decode.h"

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
    if (level < 0) OnJpegError(info);  // a warning: the data is corrupt
}

// Decodes into rows already sized by the caller; holds no C++ objects across
// the jump.
static bool ReadJpeg(jpeg_decompress_struct* info, JpegFailure* failure, const uint8_t* data,
                     size_t size, Image* out, uint8_t* row) {
    if (setjmp(failure->jump)) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) {
        std::snprintf(failure->message, sizeof failure->message, "CMYK JPEG images are not supported");
        return false;
    }
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_width != uint32_t(out->width) || info->output_height != uint32_t(out->height))
        return false;  // the picture must be the size its header gave
    for (JDIMENSION y = 0; y < info->output_height; y++) {
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(info, rows, 1);
        uint32_t* target = out->pixels.data() + size_t(y) * out->width;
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
    JpegReading() {
        failure.message[0] = 0;
        info.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = OnJpegError;
        failure.manager.emit_message = OnJpegMessage;
        jpeg_create_decompress(&info);
    }
    ~JpegReading() { jpeg_destroy_decompress(&info); }
};

// Every 8 x 8 block of the picture costs the coded data at least one bit.
constexpr uint64_t kMostPixelsPerByte = 8 * 64;

bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* why) {
    JpegReading reading;
    jpeg_decompress_struct* info = &reading.info;
    bool sized = ReadJpegSize(info, &reading.failure, data, size);
    uint32_t width = sized ? info->image_width : 0, height = sized ? info->image_height : 0;
    jpeg_abort_decompress(info);
    if (!sized) return Fail(why, (std::string("the JPEG file is malformed: ") + reading.failure.message).c_str());
    if (!StartImage(width, height, kMostPixelsPerByte * size, out, why)) return false;
    std::vector<uint8_t> row(size_t(width) * 3);
    if (!ReadJpeg(info, &reading.failure, data, size, out, row.data()))
        return Fail(why, (std::string("the JPEG data cannot be decoded: ") + reading.failure.message).c_str());
    return true;
}
