// DescriptorShortage (descriptor_shortage.h): POSIX getrlimit and fcntl.
#include <fcntl.h>
#include <sys/resource.h>

#include "window/toolkit/platform/descriptor_shortage.h"

std::string DescriptorShortage(long needed) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > 65536)
    return {};
  long open = 0;
  for (long fd = 0; fd < static_cast<long>(limit.rlim_cur); ++fd)
    if (fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
  if (static_cast<long>(limit.rlim_cur) - open >= needed) return {};
  return std::to_string(open) + " of at most " + std::to_string(limit.rlim_cur) +
         " (ulimit -n) are open";
}
