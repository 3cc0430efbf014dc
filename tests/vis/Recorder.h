/* The test plug-ins' extra interface: each call into a recording plug-in is reported to the
   sink the test installs, with what the host passed. */
#ifndef QUIB_TEST_RECORDER_H
#define QUIB_TEST_RECORDER_H

#include "plugins/quibvp.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RecorderCall {
    const char* library;               /* the plug-in's name */
    const char* what;                  /* "Query", "Init", "GetName", "Render", "RenderWave" */
    int32_t width, height;             /* Init */
    int32_t left, right;               /* Render, RenderWave */
    int32_t targetWidth, targetHeight; /* Render, RenderWave */
    int32_t backgroundWidth, backgroundHeight; /* Render, RenderWave */
    const TVisData* data;                      /* Render, RenderWave; valid during the call */
} RecorderCall;

typedef void (*RecorderSink)(const RecorderCall* call);

void Recorder_SetSink(RecorderSink sink);

#ifdef __cplusplus
}
#endif

#endif
