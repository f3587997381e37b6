#pragma once

#include <string>

// "8 CPUs (Intel(R) Xeon(R) Processor), 23.5 GiB memory": what the figures were taken on.
std::string machineFacts();

// The load average over the last minute: other work on the machine shows in the pace figures.
std::string loadAverage();
