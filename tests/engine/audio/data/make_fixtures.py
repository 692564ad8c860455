#!/usr/bin/env python3
"""Writes the audio test fixtures into this folder: run it again after changing one.

ramp.wav          0.5 s in the mixer's own format (44100 Hz, stereo, 16-bit), so that decoding leaves the
                  samples unchanged; left rises by 2 per frame and right falls, so resampled frames are exact.
ramp_22k_mono.wav 0.5 s at 22050 Hz mono, which the decoder has to convert.
corrupt.wav       a RIFF header followed by rubbish.
tone.ogg          0.5 s of a 440 Hz tone in Ogg Vorbis, written by make_ogg.c against libvorbisenc.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def write_wav(name, rate, channels, frames):
    with wave.open(os.path.join(HERE, name), "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<" + "h" * channels, *frame) for frame in frames))


def main():
    write_wav("ramp.wav", 44100, 2, ((2 * i - 22050, 22050 - 2 * i) for i in range(22050)))
    write_wav("ramp_22k_mono.wav", 22050, 1, ((2 * i - 11025,) for i in range(11025)))
    with open(os.path.join(HERE, "corrupt.wav"), "wb") as out:
        out.write(b"RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00" + bytes(range(7, 250, 3)))

    compiler = shutil.which("cc")
    if not compiler:
        print("no C compiler: tone.ogg not written")
        return
    with tempfile.TemporaryDirectory() as build:
        program = os.path.join(build, "make_ogg")
        subprocess.run([compiler, "-O1", "-o", program, os.path.join(HERE, "make_ogg.c"),
                        "-lvorbisenc", "-lvorbis", "-logg", "-lm"], check=True)
        subprocess.run([program, os.path.join(HERE, "tone.ogg")], check=True)


if __name__ == "__main__":
    main()
