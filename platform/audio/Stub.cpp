#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

extern "C" {
int BASS_GetDevice(void) {
    return -1;
}
QuibBool BASS_Init(int /*device*/, uint32_t /*freq*/, uint32_t /*flags*/, void* /*window*/,
                   const void* /*clsid*/) {
    return 0;
}
QuibBool BASS_Start(void) {
    return 0;
}
QuibBool BassVideo_Init(void) {
    return 0;
}
QuibBool BASS_Free(void) {
    return 0;
}
QuibHandle BASS_StreamCreateFile(QuibBool /*mem*/, const void* /*file*/, QuibBytes /*offset*/,
                                 QuibBytes /*length*/, uint32_t /*flags*/) {
    return 0;
}
QuibHandle BASS_AAC_StreamCreateFile(QuibBool /*mem*/, const void* /*file*/, QuibBytes /*offset*/,
                                     QuibBytes /*length*/, uint32_t /*flags*/) {
    return 0;
}
QuibHandle BASS_MP4_StreamCreateFile(QuibBool /*mem*/, const void* /*file*/, QuibBytes /*offset*/,
                                     QuibBytes /*length*/, uint32_t /*flags*/) {
    return 0;
}
QuibHandle BASS_WMA_StreamCreateFile(QuibBool /*mem*/, const void* /*file*/, QuibBytes /*offset*/,
                                     QuibBytes /*length*/, uint32_t /*flags*/) {
    return 0;
}
QuibBool BASS_StreamFree(QuibHandle /*handle*/) {
    return 0;
}
QuibBool BASS_ChannelPlay(QuibHandle /*handle*/, QuibBool /*restart*/) {
    return 0;
}
QuibBool BASS_ChannelStop(QuibHandle /*handle*/) {
    return 0;
}
uint32_t BASS_ChannelIsActive(QuibHandle /*handle*/) {
    return 0;
}
QuibBytes BASS_ChannelGetPosition(QuibHandle /*handle*/, uint32_t /*mode*/) {
    return QUIB_BYTES_ERROR;
}
QuibBytes BASS_ChannelGetLength(QuibHandle /*handle*/, uint32_t /*mode*/) {
    return QUIB_BYTES_ERROR;
}
QuibBool BASS_ChannelSetPosition(QuibHandle /*handle*/, QuibBytes /*pos*/, uint32_t /*mode*/) {
    return 0;
}
double BASS_ChannelBytes2Seconds(QuibHandle /*handle*/, int64_t /*bytes*/) {
    return -1.0;
}
QuibBool BASS_ChannelGetAttribute(QuibHandle /*handle*/, uint32_t /*attrib*/, float* /*value*/) {
    return 0;
}
QuibBool BASS_ChannelSetAttribute(QuibHandle /*handle*/, uint32_t /*attrib*/, float /*value*/) {
    return 0;
}
float BASS_GetVolume(void) {
    return -1.0f;
}
QuibBool BASS_SetVolume(float /*volume*/) {
    return 0;
}
QuibSyncHandle BASS_ChannelSetSync(QuibHandle /*handle*/, uint32_t /*type*/, QuibBytes /*param*/,
                                   QuibSyncProc* /*proc*/, void* /*user*/) {
    return 0;
}
uint32_t BASS_ChannelGetLevel(QuibHandle /*handle*/) {
    return 0;
}
uint32_t BASS_ChannelGetData(QuibHandle /*handle*/, void* /*buffer*/, uint32_t /*length*/) {
    return 0;
}
QuibBool BASS_ChannelGetInfo(QuibHandle /*handle*/, QuibChannelInfo* /*info*/) {
    return 0;
}
QuibBytes BASS_StreamGetFilePosition(QuibHandle /*handle*/, uint32_t /*mode*/) {
    return QUIB_BYTES_ERROR;
}
const char* QuibAudio_LastError(void) {
    return "";
}
QuibBool QuibNull_SetManualClock(QuibBool /*manual*/) {
    return 0;
}
uint32_t QuibNull_Render(uint32_t /*frames*/) {
    return 0;
}
QuibBool QuibNull_WaitSyncs(void) {
    return 0;
}
QuibBool QuibNull_SetLatency(uint32_t /*frames*/) {
    return 0;
}
QuibBool QuibNull_StartCapture(uint32_t /*max_frames*/) {
    return 0;
}
uint32_t QuibNull_TakeCapture(float* /*out*/, uint32_t /*max_frames*/) {
    return 0;
}
uint64_t QuibAudio_MixedFrames(void) {
    return 0;
}
}
