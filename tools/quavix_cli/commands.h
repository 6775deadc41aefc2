/// @brief The quavix-cli commands; each reads its own options and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace quavix::cli {

int RunAnalyse(const std::vector<std::string>& words);
int RunColour(const std::vector<std::string>& words);
int RunDevices(const std::vector<std::string>& words);
int RunIlluminance(const std::vector<std::string>& words);
int RunLog(const std::vector<std::string>& words);
int RunMeasure(const std::vector<std::string>& words);
int RunPstLM(const std::vector<std::string>& words);
int RunReport(const std::vector<std::string>& words);
int RunWatch(const std::vector<std::string>& words);

}  // namespace quavix::cli
