/* Quib visualisation plug-in interface. A plug-in is a shared library in the
   program folder's Vis/ that exports Quib_QueryAddon and nothing else.
   Declarations only; usable from C and C++. See docs/plugins.md. */
#ifndef QUIB_QUIBVP_H
#define QUIB_QUIBVP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuibBitmap { /* a picture lent for the length of one call */
    int32_t width;
    int32_t height;
    int32_t stride;   /* pixels from one row to the next, >= width */
    uint32_t* pixels; /* 0x00RRGGBB, top row first */
} QuibBitmap;

typedef struct TVisData {
    float values[2049];
} TVisData; /* 8196 bytes */

typedef struct TVisAddon { /* slot order is the binary interface */
    const char* (*GetVersion)(void);
    const char* (*GetAuthor)(void);
    const char* (*GetName)(void);
    uint8_t (*Init)(int32_t width, int32_t height); /* nonzero = true */
    void (*Reserved)(void);
    void (*Render)(QuibBitmap* target, const TVisData* data, int32_t left, int32_t right,
                   const QuibBitmap* background);
    void (*RenderWave)(QuibBitmap* target, const TVisData* data, int32_t left, int32_t right,
                       const QuibBitmap* background);
    const char* (*GetDescription)(void);
} TVisAddon;

/* the one exported symbol, plain C linkage */
const TVisAddon* Quib_QueryAddon(void);

#ifdef __cplusplus
}
#endif

#endif
