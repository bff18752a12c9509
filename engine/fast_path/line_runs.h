// Runs of clean lines proven, and broken lines judged, chunk by chunk with the instruction set's `Kernel`,
// and the entry points the scan calls through KernelVariants.
// Not a header of its own: included once per instruction set, inside that set's namespace and target
// region (see kernel_avx2.cpp), so that every function here is compiled for the set that runs it.

template <typename Kernel, bool kUnknownStart = false>
QUORVEL_INLINE std::size_t runCleanLines(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                         CleanLineRun& run) {
    const std::size_t runStart = pos;
    Committed current{run.counts.leftBraces,
                      run.counts.rightBraces,
                      run.counts.lineNumber,
                      static_cast<std::uint32_t>(run.counts.closeAfterClose),
                      run.counts.lastBrace == 'r',
                      0,
                      0,
                      1,
                      1};
    // Where the last line feed was applied: the counts and carries at the start of its chunk. The
    // unfinished line after it is rolled back from there.
    struct Snapshot {
        Committed counts;
        Carries carries;
        std::size_t pos;
    } snapshot{current, {}, pos};
    std::size_t lineStart = pos;
    Carries carries;
    auto chunkSize = [end](std::size_t at) { return end - at < 64 ? end - at : 64; };
    auto validBits = [](std::size_t size) {
        return size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
    };

    run.badLine = false;
    // Whole chunks go in batches: first the strings, comments and bad bytes of each, then the counts. Two
    // small loops keep their values in registers where one large loop would not.
    constexpr int kBatch = 32;
    struct Record {
        std::uint64_t lineFeeds;
        std::uint64_t quotes;
        std::uint64_t open;
        std::uint64_t close;
        Carries before;
    } records[kBatch];
    // The facts of the chunk at pos when the loop below stops there for a bad byte, kept for what follows.
    ChunkFacts last{};
    bool haveLast = false;
    while (end - pos >= 64) {
        int count = 0;
        std::size_t at = pos;
        bool bad = false;
        while (count < kBatch && end - at >= 64) {
            Record& record = records[count];
            record.before = carries;
            const ChunkFacts facts =
                analyze<Kernel>(Kernel::classify(buffer + at), ~std::uint64_t{0}, carries);
            if (facts.bad != 0) {
                last = facts;
                haveLast = true;
                carries = record.before;
                bad = true;
                break;
            }
            record.lineFeeds = facts.lineFeeds;
            record.quotes = facts.quotes;
            record.open = facts.open;
            record.close = facts.close;
            ++count;
            at += 64;
        }
        // Only the batch's last chunk with a line feed can be where the unfinished line is rolled back to.
        int lastLineFeed = count - 1;
        while (lastLineFeed >= 0 && records[lastLineFeed].lineFeeds == 0) {
            --lastLineFeed;
        }
        for (int i = 0; i < count; ++i) {
            const Record& record = records[i];
            if (i == lastLineFeed) {
                lineStart = pos + static_cast<std::size_t>(highestBit(record.lineFeeds)) + 1;
                snapshot = {current, record.before, pos};
            }
            applyChunk<kUnknownStart>(current, record.quotes, record.open, record.close, record.lineFeeds);
            pos += 64;
        }
        if (bad) {
            break;
        }
    }
    if (pos < end) {
        // A chunk with a bad byte, or the last bytes of the data: the lines before the first bad byte are
        // proven; the last unfinished line is not.
        const Carries before = carries;
        if (!haveLast) {
            last = analyze<Kernel>(Kernel::classify(buffer + pos), validBits(chunkSize(pos)), carries);
            haveLast = true;
        }
        const ChunkFacts& facts = last;
        const std::uint64_t proven =
            facts.lineFeeds & (facts.bad != 0 ? lowestBit(facts.bad) - 1 : ~std::uint64_t{0});
        if (proven != 0) {
            lineStart = pos + static_cast<std::size_t>(highestBit(proven)) + 1;
            snapshot = {current, before, pos};
        }
        run.badLine = facts.bad != 0;
    }

    // Undo the unfinished line: back to the chunk of the last line feed, then up to the line's start.
    current = snapshot.counts;
    if (lineStart > snapshot.pos) {
        Carries carried = snapshot.carries;
        const ChunkFacts facts = haveLast && snapshot.pos == pos
                                     ? last
                                     : analyze<Kernel>(Kernel::classify(buffer + snapshot.pos),
                                                       validBits(chunkSize(snapshot.pos)), carried);
        const std::uint64_t taken = validBits(lineStart - snapshot.pos);
        applyChunk<kUnknownStart>(current, facts.quotes & taken, facts.open & taken, facts.close & taken,
                                  facts.lineFeeds & taken);
    }
    run.counts.leftBraces = current.leftBraces;
    run.counts.rightBraces = current.rightBraces;
    run.counts.lineNumber = current.lineNumber;
    run.counts.closeAfterClose = static_cast<std::int32_t>(current.closeAfterClose);
    if (current.braceSeen != 0) {
        run.counts.lastBrace = current.lastWasClose != 0 ? 'r' : 'l';
    }
    run.sawLineFeed = lineStart > runStart;
    if constexpr (kUnknownStart) {
        run.closeAfterCloseIfClosed = static_cast<std::int32_t>(current.closeAfterCloseIfClosed);
        run.noQuote = current.noQuote != 0;
    }
    return lineStart;
}

template <typename Kernel>
QUORVEL_INLINE LineJudgement judgeLine(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                       CleanLineRun::Counts& counts) {
    Committed current{counts.leftBraces,
                      counts.rightBraces,
                      counts.lineNumber,
                      static_cast<std::uint32_t>(counts.closeAfterClose),
                      counts.lastBrace == 'r',
                      0,
                      0,
                      0,
                      0};
    LineJudgement judgement;
    int quotesBefore = 0; // counted quotation marks of the line before the chunk
    std::uint64_t slashBefore = 0;
    bool inComment = false;
    bool inLead = true;
    for (std::size_t at = pos; at < end; at += 64) {
        const ChunkMasks m = Kernel::classify(buffer + at);
        std::uint64_t valid = end - at < 64 ? (std::uint64_t{1} << (end - at)) - 1 : ~std::uint64_t{0};
        const std::uint64_t lineFeeds = m.lineFeed & valid;
        if (lineFeeds != 0) {
            valid = lowestBit(lineFeeds) - 1;
        }
        if ((m.ctrlZ & valid) != 0) {
            return {};
        }
        if (!inComment) {
            const std::uint64_t quotes = m.quote & valid;
            const std::uint64_t slashes = m.slash & valid;
            // Braces, "//" and text count only up to the first quotation mark past the most a line holds.
            std::uint64_t upToSix = 0;
            if (quotesBefore <= kMostQuotesOnALine) {
                std::uint64_t rest = quotes;
                for (int k = quotesBefore; k < kMostQuotesOnALine; ++k) {
                    rest &= rest - 1;
                }
                upToSix = rest != 0 ? lowestBit(rest) - 1 : ~std::uint64_t{0};
            }
            const std::uint64_t inStrings = Kernel::prefixXor(quotes) ^ (0 - std::uint64_t(quotesBefore & 1));
            const std::uint64_t pairs = slashes & ((slashes << 1) | slashBefore);
            // The strings are right up to the first comment, as all quotation marks before it count, so the
            // first "//" found outside them is where the comment starts.
            const std::uint64_t commentStarts = pairs & ~inStrings & upToSix;
            std::uint64_t active = valid; // the bytes read outside the comment, its second slash included
            if (commentStarts != 0) {
                active &= upToAndIncluding(lowestBit(commentStarts));
                inComment = true;
            }
            const std::uint64_t counted = quotes & active;
            const std::uint64_t outside = ~inStrings & upToSix & active; // at quote count 0, 2, 4 or 6
            const std::uint64_t afterFirst = quotesBefore > 0
                                                 ? ~std::uint64_t{0}
                                                 : (counted != 0 ? ~upToAndIncluding(lowestBit(counted)) : 0);
            judgement.textOutside |= (m.text & outside & afterFirst) != 0;
            if (inLead) {
                const std::uint64_t lead = counted != 0 ? lowestBit(counted) - 1 : active;
                judgement.leadHasText |= (m.text & lead) != 0;
                if (counted != 0 || inComment) {
                    // The lead's bits are the lowest ones of the chunk.
                    inLead = false;
                    judgement.leadEnd = at + static_cast<std::size_t>(popcount(lead));
                }
            }
            applyChunk<false>(current, counted, m.open & outside, m.close & outside, 0);
            quotesBefore += popcount(counted);
            slashBefore = slashes >> 63;
        }
        if (lineFeeds != 0) {
            judgement.lineFeed = at + static_cast<std::size_t>(popcount(valid));
            if (inLead) {
                judgement.leadEnd = judgement.lineFeed;
            }
            judgement.judged = true;
            judgement.quoteError = !isOutsideStrings(quotesBefore);
            counts.leftBraces = current.leftBraces;
            counts.rightBraces = current.rightBraces;
            counts.closeAfterClose = static_cast<std::int32_t>(current.closeAfterClose);
            if (current.braceSeen != 0) {
                counts.lastBrace = current.lastWasClose != 0 ? 'r' : 'l';
            }
            return judgement;
        }
    }
    return {};
}

QUORVEL_FLATTEN std::size_t runCleanLinesEntry(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                               CleanLineRun& run) {
    return runCleanLines<Kernel>(buffer, pos, end, run);
}

QUORVEL_FLATTEN std::size_t runFromUnknownStartEntry(const unsigned char* buffer, std::size_t pos,
                                                     std::size_t end, CleanLineRun& run) {
    return runCleanLines<Kernel, true>(buffer, pos, end, run);
}

QUORVEL_FLATTEN LineJudgement judgeLineEntry(const unsigned char* buffer, std::size_t pos, std::size_t end,
                                             CleanLineRun::Counts& counts) {
    return judgeLine<Kernel>(buffer, pos, end, counts);
}
