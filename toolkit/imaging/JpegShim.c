/* The libjpeg shim: every call into the library runs under its own setjmp, and the error exit longjmps back
   to it, within C frames. */
#include "toolkit/imaging/JpegShim.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* jpeglib.h needs stdio.h before it. */
// clang-format off
#include <jpeglib.h>
// clang-format on

/* More scans than any real progressive file has; a file with more is an attempt to keep us busy. */
#define ZJ_MAX_SCANS 1000
/* Every scan walks every block of the components it holds, however few bytes it takes, so the scans of a
   file are bounded by the blocks they walk, not only by their number: a real progressive file walks each
   block about five times (ten scans, most of one component), and a file of a few hundred bytes with many
   refinement scans of a large picture must not walk it a thousand times. The floor leaves small pictures
   any scan count up to ZJ_MAX_SCANS. */
#define ZJ_MAX_PASSES_PER_BLOCK 12
#define ZJ_MIN_BLOCK_BUDGET 65536
/* The library's own allocation limit, beyond the largest image the toolkit accepts. */
#define ZJ_MAX_MEMORY (768L * 1024 * 1024)

typedef struct {
  struct jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
} zj_error;

static void zj_error_exit(j_common_ptr cinfo) {
  zj_error* err = (zj_error*)cinfo->err;
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}

/* Warnings (a truncated file, say) are not shown anywhere; the image decodes as far as it goes. */
static void zj_output_message(j_common_ptr cinfo) { (void)cinfo; }

static void zj_fail(j_common_ptr cinfo, const char* message) {
  zj_error* err = (zj_error*)cinfo->err;
  strcpy(err->message, message);
  longjmp(err->jump, 1);
}

struct zj_decoder {
  struct jpeg_decompress_struct cinfo;
  struct jpeg_progress_mgr progress;
  zj_error err;
  const unsigned char* data;
  size_t size;
  int started;
  int counted_scan;          /* the last scan whose blocks were counted */
  unsigned long long blocks; /* blocks the scans so far walk */
  unsigned long long buffer_bytes;
};

static unsigned long long zj_component_blocks(const jpeg_component_info* c) {
  return (unsigned long long)c->width_in_blocks * c->height_in_blocks;
}

static unsigned long long zj_image_blocks(j_decompress_ptr cinfo) {
  unsigned long long blocks = 0;
  for (int ci = 0; ci < cinfo->num_components; ++ci) blocks += zj_component_blocks(&cinfo->comp_info[ci]);
  return blocks;
}

/* The library calls the monitor before it reads each row of a scan's data, the first time with the scan's
   components known and none of its blocks walked: each scan is counted, and refused, before its work. */
static void zj_progress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  j_decompress_ptr dinfo = (j_decompress_ptr)cinfo;
  zj_decoder* d = (zj_decoder*)dinfo;
  if (dinfo->input_scan_number == d->counted_scan) return;
  d->counted_scan = dinfo->input_scan_number;
  if (dinfo->input_scan_number > ZJ_MAX_SCANS) zj_fail(cinfo, "Too many scans in JPEG file");
  unsigned long long blocks = d->blocks;
  for (int ci = 0; ci < dinfo->comps_in_scan; ++ci) blocks += zj_component_blocks(dinfo->cur_comp_info[ci]);
  if (blocks > ZJ_MAX_PASSES_PER_BLOCK * zj_image_blocks(dinfo) + ZJ_MIN_BLOCK_BUDGET)
    zj_fail(cinfo, "Too much scan data in JPEG file");
  d->blocks = blocks;
}

zj_decoder* zj_decoder_create(const unsigned char* data, size_t size) {
  zj_decoder* volatile d = (zj_decoder*)calloc(1, sizeof(zj_decoder));
  if (!d) return NULL;
  d->data = data;
  d->size = size;
  d->cinfo.err = jpeg_std_error(&d->err.pub);
  d->err.pub.error_exit = zj_error_exit;
  d->err.pub.output_message = zj_output_message;
  if (setjmp(d->err.jump)) {
    jpeg_destroy_decompress(&d->cinfo);
    free(d);
    return NULL;
  }
  jpeg_create_decompress(&d->cinfo);
  d->cinfo.mem->max_memory_to_use = ZJ_MAX_MEMORY;
  d->progress.progress_monitor = zj_progress;
  d->cinfo.progress = &d->progress;
  return d;
}

void zj_decoder_destroy(zj_decoder* d) {
  if (!d) return;
  jpeg_destroy_decompress(&d->cinfo);
  free(d);
}

const char* zj_decoder_error(const zj_decoder* d) { return d->err.message; }

unsigned long long zj_decoder_blocks(const zj_decoder* d) { return d->blocks; }

unsigned long long zj_decoder_buffer_bytes(const zj_decoder* d) { return d->buffer_bytes; }

/* A file of one scan is decoded a row of blocks at a time; one of several keeps every coefficient of the
   picture until its last scan, each component padded to whole blocks of its sampling. */
static unsigned long long zj_coefficient_bytes(j_decompress_ptr cinfo) {
  if (!jpeg_has_multiple_scans(cinfo)) return 0;
  unsigned long long bytes = 0;
  for (int ci = 0; ci < cinfo->num_components; ++ci) {
    const jpeg_component_info* c = &cinfo->comp_info[ci];
    const unsigned long long columns = (c->width_in_blocks + c->h_samp_factor - 1) / c->h_samp_factor;
    const unsigned long long rows = (c->height_in_blocks + c->v_samp_factor - 1) / c->v_samp_factor;
    bytes += columns * c->h_samp_factor * rows * c->v_samp_factor * sizeof(JBLOCK);
  }
  return bytes;
}

int zj_decoder_header(zj_decoder* d, int* width, int* height, int* grey) {
  if (setjmp(d->err.jump)) return 1;
  if (d->size == 0 || d->size > (size_t)0xFFFFFFFFu) {
    strcpy(d->err.message, "Empty or oversized JPEG data");
    return 1;
  }
  jpeg_mem_src(&d->cinfo, d->data, (unsigned long)d->size);
  jpeg_read_header(&d->cinfo, TRUE);
  if (d->cinfo.jpeg_color_space == JCS_GRAYSCALE) {
    d->cinfo.out_color_space = JCS_GRAYSCALE;
  } else if (d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK) {
    d->cinfo.out_color_space = JCS_CMYK; /* turned into BGR row by row */
  } else {
    d->cinfo.out_color_space = JCS_EXT_BGR;
  }
  d->buffer_bytes = zj_coefficient_bytes(&d->cinfo);
  *width = (int)d->cinfo.image_width;
  *height = (int)d->cinfo.image_height;
  *grey = d->cinfo.out_color_space == JCS_GRAYSCALE;
  return 0;
}

int zj_decoder_rows(zj_decoder* d, unsigned char* first, ptrdiff_t stride) {
  unsigned char* volatile cmyk = NULL;
  if (setjmp(d->err.jump)) {
    free(cmyk);
    return 1;
  }
  jpeg_start_decompress(&d->cinfo);
  d->started = 1;
  const int is_cmyk = d->cinfo.out_color_space == JCS_CMYK;
  if (is_cmyk) {
    cmyk = (unsigned char*)malloc((size_t)d->cinfo.output_width * 4);
    if (!cmyk) {
      strcpy(d->err.message, "Out of memory");
      return 1;
    }
  }
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    unsigned char* row = first + (ptrdiff_t)d->cinfo.output_scanline * stride;
    JSAMPROW target = is_cmyk ? cmyk : row;
    jpeg_read_scanlines(&d->cinfo, &target, 1);
    if (is_cmyk) {
      /* Adobe writes CMYK inverted: each value is already 255 - ink. */
      for (JDIMENSION x = 0; x < d->cinfo.output_width; ++x) {
        const unsigned k = cmyk[4 * x + 3];
        row[3 * x + 0] = (unsigned char)(cmyk[4 * x + 2] * k / 255);
        row[3 * x + 1] = (unsigned char)(cmyk[4 * x + 1] * k / 255);
        row[3 * x + 2] = (unsigned char)(cmyk[4 * x + 0] * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&d->cinfo);
  free(cmyk);
  return 0;
}

typedef struct {
  struct jpeg_compress_struct cinfo;
  zj_error err;
} zj_encoder;

int zj_encode(const unsigned char* first, ptrdiff_t stride, int width, int height, int quality, int grey,
              int progressive, unsigned char** out, unsigned long* out_size, char* error, size_t error_size) {
  /* On the heap: what the library changes between setjmp and the jump must not live in this frame. */
  zj_encoder* e = (zj_encoder*)calloc(1, sizeof(zj_encoder));
  *out = NULL;
  *out_size = 0;
  if (!e) {
    snprintf(error, error_size, "Out of memory");
    return 1;
  }
  e->cinfo.err = jpeg_std_error(&e->err.pub);
  e->err.pub.error_exit = zj_error_exit;
  e->err.pub.output_message = zj_output_message;
  if (setjmp(e->err.jump)) {
    snprintf(error, error_size, "%s", e->err.message);
    jpeg_destroy_compress(&e->cinfo);
    free(e);
    free(*out);
    *out = NULL;
    *out_size = 0;
    return 1;
  }
  jpeg_create_compress(&e->cinfo);
  jpeg_mem_dest(&e->cinfo, out, out_size);
  e->cinfo.image_width = (JDIMENSION)width;
  e->cinfo.image_height = (JDIMENSION)height;
  e->cinfo.input_components = 3;
  e->cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&e->cinfo);
  if (grey) jpeg_set_colorspace(&e->cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&e->cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&e->cinfo);
  jpeg_start_compress(&e->cinfo, TRUE);
  while (e->cinfo.next_scanline < e->cinfo.image_height) {
    JSAMPROW row = (JSAMPROW)(first + (ptrdiff_t)e->cinfo.next_scanline * stride);
    jpeg_write_scanlines(&e->cinfo, &row, 1);
  }
  jpeg_finish_compress(&e->cinfo);
  jpeg_destroy_compress(&e->cinfo);
  free(e);
  return 0;
}

void zj_free(void* buffer) { free(buffer); }
