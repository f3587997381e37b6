#pragma once

#include <chrono>
#include <functional>

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// Polls `condition` every `pause` until it holds or `timeout` has passed; its last answer.
bool waitUntil(const std::function<bool()>& condition, Milliseconds timeout,
               std::chrono::microseconds pause = 10ms);
