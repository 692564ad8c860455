/* Writes 0.5 s of a 440 Hz stereo tone at 44100 Hz as Ogg Vorbis; used by make_fixtures.py. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>

/* Frames is 22050, half a second at this rate; Block is the number of frames handed to the encoder
   at a time. */
enum { Rate = 44100, Frames = Rate / 2, Block = 1024 };

/* Pageout yields a page only once enough data has gathered, while flush forces out whatever is
   waiting. */
static void WritePages(ogg_stream_state* stream, FILE* out, int flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        fwrite(page.header, 1, (size_t)page.header_len, out);
        fwrite(page.body, 1, (size_t)page.body_len, out);
    }
}

/* Encodes each block that is ready and passes its packets on to pages. It runs after every write
   so that finished blocks do not pile up. */
static void Drain(vorbis_dsp_state* dsp, vorbis_block* block, ogg_stream_state* stream, FILE* out) {
    ogg_packet packet;
    while (vorbis_analysis_blockout(dsp, block) == 1) {
        /* No packet is taken here because the bitrate calls below deliver it. */
        vorbis_analysis(block, NULL);
        vorbis_bitrate_addblock(block);
        while (vorbis_bitrate_flushpacket(dsp, &packet)) {
            ogg_stream_packetin(stream, &packet);
            WritePages(stream, out, 0);
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    FILE* out = fopen(argv[1], "wb");
    if (!out) return 1;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, Rate, 0.3f) != 0) return 1;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    /* Flushed so that the audio data begins on a page of its own, as Ogg Vorbis requires. */
    WritePages(&stream, out, 1);

    for (int start = 0; start < Frames; start += Block) {
        /* 22050 frames make 21 full blocks and a last one of 546. */
        int count = Frames - start < Block ? Frames - start : Block;
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            /* The phase uses the overall frame index, so the wave runs on smoothly across blocks. */
            float sample = 0.4f * (float)sin(2.0 * M_PI * 440.0 * (start + i) / Rate);
            buffer[0][i] = sample;
            buffer[1][i] = sample;
        }
        vorbis_analysis_wrote(&dsp, count);
        Drain(&dsp, &block, &stream, out);
    }
    /* A count of 0 tells the encoder that the input has ended; the drain after it collects the
       remaining packets. */
    vorbis_analysis_wrote(&dsp, 0);
    Drain(&dsp, &block, &stream, out);
    WritePages(&stream, out, 1);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    fclose(out);
    return 0;
}
