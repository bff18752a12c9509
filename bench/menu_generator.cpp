// Writes a synthetic menu file for the benchmarks: entries of one to three quoted strings, tabs and spaces,
// `//` comments, nested groups and CR LF line ends, with a chosen share of broken lines. The output depends
// only on the arguments, so every run measures the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// splitmix64: tiny, fast and the same on every system, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        // Each call advances the state by a fixed step and mixes it, so a seed always yields the
        // same sequence.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [0, bound).
    std::uint32_t below(std::uint32_t bound) {
        // The top 32 bits are scaled into the range by multiplying and shifting, e.g. top bits
        // 0x80000000 with bound 10 give 5.
        return static_cast<std::uint32_t>((next() >> 32) * bound >> 32);
    }
    // E.g. chance(20000) is true on about 2% of calls.
    bool chance(std::uint32_t perMillion) { return below(1000000) < perMillion; }

private:
    std::uint64_t m_state;
};

constexpr std::string_view kWords[] = {
    "say",      "team",   "buy",         "weapon",  "primary", "secondary", "ammo",  "grenade", "flash",
    "smoke",    "kevlar", "helmet",      "defuser", "radio",   "report",    "cover", "follow",  "regroup",
    "hold",     "enemy",  "spotted",     "sector",  "clear",   "negative",  "roger", "map",     "de_dust2",
    "cs_italy", "zoom",   "sensitivity", "0.40000", "hello",   "everyone",  "go",    "fire",    "in the hole",
};
constexpr std::string_view kCommands[] = {
    "say hello",        "buy ak47", "slot1; slot2",    "chooseteam; jointeam 1", "bind f1 buyammo1",
    "messagemode name", "radio1",   "exec config.cfg", "cl_righthand 0",         "zoom_sensitivity_ratio 1.2",
};

template <std::size_t N> std::string_view Pick(Random& random, const std::string_view (&items)[N]) {
    return items[random.below(N)];
}

class Generator {
public:
    Generator(std::FILE* out, std::uint64_t seed) : m_out(out), m_random(seed) {
        // Room for a full buffer plus the line that crosses the flush threshold.
        m_buffer.reserve(kFlush + 4096);
    }
    // Whatever is still buffered is written when the generator goes out of scope.
    ~Generator() { flush(); }

    void writeLine(std::uint32_t brokenPerMillion) {
        // A rate of one million or more marks every line broken without consuming a draw.
        bool broken = brokenPerMillion >= 1000000 || m_random.chance(brokenPerMillion);
        // Kinds 0 to 7 open a group (only below depth 12), 8 to 15 close one, 16 to 23 write a
        // comment, 24 to 27 leave the line empty, the rest write an entry; a blocked open or close
        // falls through to the next test, e.g. kind 10 at depth 0 becomes a comment.
        const std::uint32_t kind = m_random.below(100);
        if (kind < 8 && m_depth < 12) {
            indent();
            put("{");
            ++m_depth;
        } else if (kind < 16 && m_depth > 0) {
            --m_depth;
            indent();
            put("}");
        } else if (kind < 24) {
            indent();
            put("// ");
            words(1 + m_random.below(6));
        } else if (kind < 28) {
            // an empty line
        } else {
            entry(broken);
            // Entries break themselves; any other broken line gets an unclosed string appended.
            broken = false;
        }
        if (broken) {
            put(" \"broken");
        }
        put("\r\n");
        // Flushing only after a whole line keeps every write ending on a line end.
        if (m_buffer.size() >= kFlush) {
            flush();
        }
    }

    // Closes the groups still open so that the braces of a clean file balance.
    void closeGroups() {
        while (m_depth > 0) {
            --m_depth;
            indent();
            put("}\r\n");
        }
    }

    // Buffered bytes count too, so the --bytes loop stops at the first line reaching the target;
    // the file overshoots by at most that line plus the closing braces.
    std::uint64_t written() const { return m_written + m_buffer.size(); }

    void flush() {
        if (!m_buffer.empty()) {
            // A short write ends the process with status 1.
            if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size()) {
                std::perror("menu-generator: write");
                std::exit(1);
            }
            m_written += m_buffer.size();
            m_buffer.clear();
        }
    }

private:
    void put(std::string_view text) { m_buffer += text; }
    // Double tab, single tab and space each come out about a third of the time.
    void blank() { put(m_random.below(3) == 0 ? "\t\t" : (m_random.below(2) ? "\t" : " ")); }
    void indent() { m_buffer.append(m_depth, '\t'); }
    void words(std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i > 0) {
                put(" ");
            }
            put(Pick(m_random, kWords));
        }
    }
    void quoted(std::string_view text) {
        put("\"");
        put(text);
        put("\"");
    }

    void entry(bool broken) {
        indent();
        const std::uint32_t strings = 1 + m_random.below(3);
        // Four means no fault; a broken entry gets one of four faults: a leading word, a trailing
        // word, an unclosed string, or too many strings.
        const std::uint32_t fault = broken ? m_random.below(4) : 4;
        if (fault == 0) {
            put("x ");
        }
        // The zero-filled array ends after one digit, so the quoted number is one character.
        char number[4] = {static_cast<char>('0' + m_random.below(10)), 0};
        quoted(number);
        if (strings >= 2) {
            blank();
            put("\"");
            words(1 + m_random.below(3));
            put("\"");
        }
        if (fault == 1) {
            put(" y");
        }
        if (strings >= 3) {
            blank();
            quoted(Pick(m_random, kCommands));
        }
        if (fault == 2) {
            put(" \"unclosed");
        } else if (fault == 3) {
            put(" \"4\" \"5\" \"6\" \"7\"");
        }
        if (m_random.below(4) == 0) {
            blank();
            put("// ");
            words(1 + m_random.below(4));
            if (m_random.below(8) == 0) {
                // A quote and a brace inside a comment, which must not count as entry or group.
                put(" \"quoted\" {");
            }
        }
    }

    static constexpr std::size_t kFlush = 1 << 20;
    std::FILE* m_out;
    Random m_random;
    std::string m_buffer;
    std::uint64_t m_written = 0;
    std::uint32_t m_depth = 0;
};

int Usage() {
    std::fputs(
        "Usage: quorvel-menu-generator OUT (--bytes N | --lines N) [--broken-per-million P] [--seed S]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const char* outPath = argv[1];
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    std::uint32_t brokenPerMillion = 0;
    std::uint64_t seed = 20240601;
    // Options are read in pairs; a trailing option with no value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        // A value that is not a number reads as 0.
        const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
        if (option == "--bytes") {
            bytes = value;
        } else if (option == "--lines") {
            lines = value;
        } else if (option == "--broken-per-million") {
            brokenPerMillion = static_cast<std::uint32_t>(value);
        } else if (option == "--seed") {
            seed = value;
        } else {
            return Usage();
        }
    }
    // Exactly one of --bytes and --lines must be set; neither or both prints the usage.
    if ((bytes == 0) == (lines == 0)) {
        return Usage();
    }
    std::FILE* out = std::fopen(outPath, "wb");
    if (out == nullptr) {
        std::perror(outPath);
        return 1;
    }
    {
        Generator generator(out, seed);
        if (lines > 0) {
            for (std::uint64_t i = 0; i < lines; ++i) {
                generator.writeLine(brokenPerMillion);
            }
        } else {
            while (generator.written() < bytes) {
                generator.writeLine(brokenPerMillion);
            }
        }
        // Closing braces come after the counted lines, so the file can have more lines than asked
        // for.
        generator.closeGroups();
    }
    if (std::fclose(out) != 0) {
        std::perror(outPath);
        return 1;
    }
    return 0;
}
