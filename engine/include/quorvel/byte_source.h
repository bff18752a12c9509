#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::engine {

// Raw bytes of a menu file, block by block.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to `capacity` bytes; 0 at the end of the input or on a read failure.
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
    // Each read copies from the operating system, which a helper thread can do while the scan goes on.
    virtual bool worthReadingAhead() const { return false; }
    // Why the input ended early: the system's error number of a failed read, 0 when it ended normally.
    virtual int readError() const { return 0; }
    // The input's size when it is known before reading (a regular file, bytes in memory).
    virtual std::optional<std::uint64_t> knownSize() const { return std::nullopt; }
    // Whether bytes already read can be had again by their place without reading the input twice as it
    // comes: a regular file opened by its name, bytes in memory; never standard input or a pipe.
    virtual bool canReadAgain() const { return false; }
    // Fills `buffer` with up to `size` bytes from `offset` once more and says how many; fewer at the end of
    // the input, and -1 with errno set when the system fails.
    virtual std::int64_t readAgain(std::uint64_t offset, char* buffer, std::size_t size) const {
        (void)offset;
        (void)buffer;
        (void)size;
        return -1;
    }
};

// Sees every raw byte of an input once, in order, as a run reads it: a second reading of the same input (the
// game's) without opening it again, which a pipe or standard input would not allow.
class ByteTap {
public:
    virtual ~ByteTap() = default;
    virtual void take(std::string_view bytes) = 0;
    // False once the tap has all it needs, so that the run stops reading for it after its own end.
    virtual bool wantsMore() const { return true; }
};

class FileByteSource final : public ByteSource {
public:
    // Opens a file for reading; a folder or a missing file gives an unopened source, and openError says why.
    explicit FileByteSource(const std::string& path);
    // Reads a stream that is already open (standard input); the stream stays the caller's.
    explicit FileByteSource(std::FILE* stream);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // The system's error number of the failed open, 0 when open.
    int openError() const { return m_openError; }
    std::size_t read(char* buffer, std::size_t capacity) override;
    bool worthReadingAhead() const override { return m_file != nullptr; }
    int readError() const override { return m_readError; }
    std::optional<std::uint64_t> knownSize() const override { return m_knownSize; }
    bool canReadAgain() const override;
    std::int64_t readAgain(std::uint64_t offset, char* buffer, std::size_t size) const override;

private:
    std::FILE* m_file = nullptr;
    bool m_owned = false;
    std::optional<std::uint64_t> m_knownSize;
    int m_openError = 0;
    int m_readError = 0;
};

class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : m_all(bytes), m_rest(bytes) {}
    std::size_t read(char* buffer, std::size_t capacity) override;
    std::optional<std::uint64_t> knownSize() const override { return m_rest.size(); }
    bool canReadAgain() const override { return true; }
    std::int64_t readAgain(std::uint64_t offset, char* buffer, std::size_t size) const override;

private:
    std::string_view m_all;
    std::string_view m_rest;
};

} // namespace quorvel::engine
