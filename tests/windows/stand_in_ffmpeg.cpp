// A stand-in for ffmpeg.exe, for the video tests on Windows: it reads the
// raw frames from its standard input to their end and writes a file that
// starts as the container asked for ("-f matroska" or "-f mp4") and
// carries the number of frames it read, to the "file:" name given last.
// VERLUHE_FAKE_FFMPEG=fail makes it say so on standard error and exit 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    std::string format, target;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-f") == 0 && i + 1 < argc) format = argv[i + 1];
        if (std::strncmp(argv[i], "file:", 5) == 0) target = argv[i] + 5;
    }
    static char buffer[1 << 16];
    unsigned long long bytes = 0;
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes += got;
    const char* mode = std::getenv("VERLUHE_FAKE_FFMPEG");
    if (mode && std::strcmp(mode, "fail") == 0) {
        std::fprintf(stderr, "stand-in: the encoder failed as asked\n");
        return 1;
    }
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return 2;
    const char* start = format == "mp4" ? "\0\0\0\x18"
                                          "ftyp"
                                        : "\x1A\x45\xDF\xA3";
    std::fwrite(start, 1, format == "mp4" ? 8 : 4, out);
    std::fprintf(out, " %llu frames\n", bytes / 192000);
    std::fclose(out);
    return 0;
}
