/* A C shim around libjpeg: its error exit jumps back (setjmp) inside C frames only, so that no error ever
   unwinds through the library; the C++ side sees return codes and a message. */
#ifndef ZELMO_TOOLKIT_IMAGING_JPEGSHIM_H
#define ZELMO_TOOLKIT_IMAGING_JPEGSHIM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zj_decoder zj_decoder;

/* Decoding in two steps, so the caller can check the size and make the image between them. The data
   must stay valid until the decoder is destroyed. */
zj_decoder* zj_decoder_create(const unsigned char* data, size_t size);
void zj_decoder_destroy(zj_decoder* decoder);
/* Reads the header: 0 and the size and kind (grey: 1 component, else BGR) on success. */
int zj_decoder_header(zj_decoder* decoder, int* width, int* height, int* grey);
/* Decodes every row, top row first, to first + y * stride (3 bytes BGR or 1 byte grey a pixel). */
int zj_decoder_rows(zj_decoder* decoder, unsigned char* first, ptrdiff_t stride);
/* The bytes of coefficients the decoder holds beside the rows while it reads a file of several scans
   (progressive ones), known once the header is read: 0 for a file of one scan. */
unsigned long long zj_decoder_buffer_bytes(const zj_decoder* decoder);
/* The blocks the scans read so far walk, each scan counted as it starts: the decoder's work, which it
   bounds to a few passes over the picture's blocks. */
unsigned long long zj_decoder_blocks(const zj_decoder* decoder);
/* The library's message for the last failure. */
const char* zj_decoder_error(const zj_decoder* decoder);

/* Encodes BGR rows (top row at `first`, the next at first + stride) with the quality (1..100), in grey
   or colour, baseline or progressive. On success returns 0 and a buffer to free with zj_free. */
int zj_encode(const unsigned char* first, ptrdiff_t stride, int width, int height, int quality, int grey,
              int progressive, unsigned char** out, unsigned long* out_size, char* error, size_t error_size);
void zj_free(void* buffer);

#ifdef __cplusplus
}
#endif

#endif
