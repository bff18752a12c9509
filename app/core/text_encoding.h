#pragma once

#include "platform/text/text_encoding.h"

// The window reads menu text with the same code pages as the command line, from the one library that
// holds them.
namespace quorvel::app::core {

using text::DecodeUtf8;
using text::DetectedEncoding;
using text::EncodingChoice;
using text::EncodingFromDetectorName;
using text::HighHalf;
using text::kEncodingChoices;
using text::NonUtf8Lines;
using text::ReadCharacter;
using text::ReadLine;
using text::ReportEncoding;
using text::ResolveEncoding;
using text::TextEncoding;

} // namespace quorvel::app::core
