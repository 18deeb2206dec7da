#include "app/trace_tap.h"

#include <cstring>

#include "engine/core/log.h"

namespace app {

std::string_view TraceKind(std::string_view line) {
    // A quote inside a string value is escaped, so the first match is the member itself.
    constexpr std::string_view kKey = R"("kind":")";
    const std::size_t at = line.find(kKey);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + kKey.size();
    const std::size_t end = line.find('"', from);
    return end == std::string_view::npos ? std::string_view{} : line.substr(from, end - from);
}

TraceTap::TraceTap(Listener listener) : stream_(&buffer_) {
    buffer_.listener = std::move(listener);
}

TraceTap::~TraceTap() {
    buffer_.pubsync();
}

bool TraceTap::OpenFile(const std::string& path, std::string& error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        error = "cannot write the trace file '" + path + "'";
        return false;
    }
    buffer_.file = std::move(file);
    buffer_.fileName = path;
    buffer_.fileFailed = false;
    return true;
}

void TraceTap::Buffer::Put(const char* s, std::streamsize n) {
    if (file) {
        file->write(s, n);
        CheckFile();
    }
    // Whole runs up to each line's end at once: the trace writes a line in a few long pieces.
    const char* end = s + n;
    while (s < end) {
        const char* stop = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
        if (!stop) {
            line.append(s, end);
            return;
        }
        line.append(s, stop);
        if (listener)
            listener(line);
        line.clear();
        s = stop + 1;
    }
}

// A failed file write is reported once and the file dropped; the listener goes on hearing lines, so a
// full disk does not blind the bot.
void TraceTap::Buffer::CheckFile() {
    if (!file || *file)
        return;
    fileFailed = true;
    file.reset();
    engine::Log::Error("cannot write the trace file '{}': the trace is incomplete", fileName);
}

TraceTap::Buffer::int_type TraceTap::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    Put(&ch, 1);
    return c;
}

std::streamsize TraceTap::Buffer::xsputn(const char* s, std::streamsize n) {
    Put(s, n);
    return n;
}

int TraceTap::Buffer::sync() {
    if (file) {
        file->flush();
        CheckFile();
    }
    return 0;
}

}  // namespace app
