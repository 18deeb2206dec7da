#pragma once
// The trace as a stream that hands every finished line to a listener (the autoplay bot's tally) and,
// when a file is given, writes it there too.

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace app {

/// The value of a trace line's "kind" member ("" when it has none). Every line names its kind near
/// its start, so a listener can sort lines by kind without parsing them.
std::string_view TraceKind(std::string_view line);

class TraceTap {
public:
    using Listener = std::function<void(std::string_view line)>;

    explicit TraceTap(Listener listener);
    ~TraceTap();
    TraceTap(const TraceTap&) = delete;
    TraceTap& operator=(const TraceTap&) = delete;

    /// Also writes the lines to `path` (replacing it). False with a reason when it cannot be opened.
    bool OpenFile(const std::string& path, std::string& error);
    /// The stream to give engine::Trace::OpenStream.
    std::ostream& stream() { return stream_; }
    /// True once a write to the file failed: the file is incomplete (the listener still hears every line).
    bool fileFailed() const { return buffer_.fileFailed; }

private:
    struct Buffer : std::streambuf {
        Listener listener;
        std::string line;
        std::unique_ptr<std::ofstream> file;
        std::string fileName;
        bool fileFailed = false;

        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;
        void Put(const char* s, std::streamsize n);
        void CheckFile();
    };

    Buffer buffer_;
    std::ostream stream_;
};

}  // namespace app
