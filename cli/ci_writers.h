#pragma once

#include "cli/output_format.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace quorvel::cli {

// The formats continuous-integration services read: each prints a finding from its code's entry in the
// table of codes, with the same line, column and message as gcc.
class CiWriter : public OutputFormat {
public:
    explicit CiWriter(std::FILE* out) : m_out(out) {}

    bool needsFindings() const override { return true; }
    void beginFile(std::string_view shownPath) override { m_path = shownPath; }
    void problem(const engine::Finding& finding, std::string_view message) final;
    void gameFinding(const engine::game::GameFinding& finding) final;

protected:
    virtual void write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
                       std::string_view message) = 0;
    void put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), m_out); }
    const std::string& path() const { return m_path; }

private:
    std::FILE* m_out;
    std::string m_path;
};

// Checkstyle's XML: <checkstyle><file name=F><error line column severity message
// source/></file></checkstyle>.
class CheckstyleWriter final : public CiWriter {
public:
    using CiWriter::CiWriter;
    void beginFile(std::string_view shownPath) override;
    void endFile() override { put("</file>\n"); }
    void finish() override;

private:
    void write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
               std::string_view message) override;
    bool m_started = false;
};

// SARIF 2.1.0: one run of quorvel-check with every rule (its help text and the help page's anchor) and a
// result per finding.
class SarifWriter final : public CiWriter {
public:
    using CiWriter::CiWriter;
    void finish() override;

private:
    void start();
    void write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
               std::string_view message) override;
    bool m_started = false;
    bool m_firstResult = true;
};

// GitHub's workflow commands: ::error file=F,line=L,col=C,title=CODE::MESSAGE, one a line, which a
// workflow shows as annotations on the file.
class GithubWriter final : public CiWriter {
public:
    using CiWriter::CiWriter;

private:
    void write(const engine::FindingCodeInfo& info, std::int64_t line, std::int64_t column,
               std::string_view message) override;
};

// `text` for an XML attribute in double quotation marks, as valid UTF-8 of characters XML allows.
std::string XmlAttribute(std::string_view text);
// `path` as a URI reference: every byte but the unreserved ones and the slash written %XX, backslashes as
// slashes.
std::string UriReference(std::string_view path);

} // namespace quorvel::cli
