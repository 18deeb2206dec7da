#pragma once
// One data row's values in column order, read the same way from the text form and the binary form
// of a data table, so that a row type lists its columns once. A value that is missing or does not
// parse throws Error, which fails the table's load.

#include <cstdint>
#include <string>

namespace framework {

class ColumnReader {
public:
    virtual ~ColumnReader() = default;

    virtual std::int32_t ReadInt32() = 0;
    virtual float ReadFloat() = 0;
    virtual bool ReadBool() = 0;
    virtual std::string ReadString() = 0;
    /// Called after the row's last column; throws Error when the form must have been read whole.
    virtual void Finish() {}

    /// Reads the next columns into `values`, in order, each as its type.
    template <typename... T>
    void Read(T&... values) {
        (ReadInto(values), ...);
    }

private:
    void ReadInto(std::int32_t& value) { value = ReadInt32(); }
    void ReadInto(float& value) { value = ReadFloat(); }
    void ReadInto(bool& value) { value = ReadBool(); }
    void ReadInto(std::string& value) { value = ReadString(); }
};

}  // namespace framework
