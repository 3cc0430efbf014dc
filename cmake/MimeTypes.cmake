# The file types the player opens, for the desktop entry and the media-player bus interface:
# what the audio library decodes (MPEG, Vorbis, Opus, FLAC, WMA, WAV, AAC/MP4, AIFF, tracker
# modules and the audio of a few video formats) and the playlist files.
set(QUIB_MIME_TYPES
  audio/mpeg audio/x-mpeg audio/mp3 audio/x-mp3 audio/mp2 audio/x-mp2
  audio/ogg audio/x-vorbis+ogg audio/vorbis audio/x-vorbis
  audio/opus audio/x-opus+ogg
  audio/flac audio/x-flac audio/x-flac+ogg
  audio/x-ms-wma audio/x-ms-asf
  audio/wav audio/x-wav audio/vnd.wave
  audio/aac audio/x-aac audio/mp4 audio/x-m4a
  audio/aiff audio/x-aiff
  audio/x-musepack audio/x-wavpack audio/x-ape audio/x-matroska audio/webm
  audio/x-mod audio/x-it audio/x-s3m audio/x-xm
  video/x-msvideo video/x-ms-wmv video/x-flv video/mpeg
  audio/x-mpegurl audio/mpegurl audio/x-scpls application/xspf+xml
)
