/* A plug-in that reports every call and paints its whole target in its own colour. */
#include "tests/vis/Recorder.h"

#include <stddef.h>

/* Null until a test installs one, and Report then drops the call. Being static, it belongs to one
   loaded library, so each plug-in needs its own hook. */
static RecorderSink sink;

void Recorder_SetSink(RecorderSink newSink) {
    sink = newSink;
}

/* Works on its own copy of the call, whose address is good just until the sink returns. */
static void Report(RecorderCall call) {
    call.library = QUIB_TEST_NAME;
    if (sink)
        sink(&call);
}

static const char* GetText(void) {
    return "recorder";
}

static const char* GetName(void) {
    RecorderCall call = {0};
    call.what = "GetName";
    Report(call);
    return QUIB_TEST_NAME;
}

static uint8_t Init(int32_t width, int32_t height) {
    RecorderCall call = {0};
    call.what = "Init";
    call.width = width;
    call.height = height;
    Report(call);
    return 1;
}

static void Reserved(void) {}

/* The sizes are copied but data is passed on as a bare pointer, so the sink must copy the values
   it wants to keep. */
static void Record(const char* what, QuibBitmap* target, const TVisData* data, int32_t left,
                   int32_t right, const QuibBitmap* background) {
    RecorderCall call = {0};
    call.what = what;
    call.left = left;
    call.right = right;
    call.targetWidth = target->width;
    call.targetHeight = target->height;
    call.backgroundWidth = background->width;
    call.backgroundHeight = background->height;
    call.data = data;
    Report(call);
}

static void Render(QuibBitmap* target, const TVisData* data, int32_t left, int32_t right,
                   const QuibBitmap* background) {
    Record("Render", target, data, left, right, background);
    /* Rows are stride pixels apart, so pixels between width and stride stay as they were. */
    for (int32_t y = 0; y < target->height; ++y)
        for (int32_t x = 0; x < target->width; ++x)
            target->pixels[(size_t)y * (size_t)target->stride + (size_t)x] = QUIB_TEST_COLOR;
}

/* Draws nothing, which leaves Render's colour in the target for the tests to find. */
static void RenderWave(QuibBitmap* target, const TVisData* data, int32_t left, int32_t right,
                       const QuibBitmap* background) {
    Record("RenderWave", target, data, left, right, background);
}

/* The initialisers go by position and must keep the field order of TVisAddon. */
static const TVisAddon record = {GetText,  GetText, GetName,    Init,
                                 Reserved, Render,  RenderWave, GetText};

const TVisAddon* Quib_QueryAddon(void) {
    RecorderCall call = {0};
    call.what = "Query";
    Report(call);
    return &record;
}
