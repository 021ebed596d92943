// What a debugger's viewer asks of an object: its state written out as readable text.
#pragma once

#include <string>

namespace qw {

class IDebugVisualizer {
 public:
  // Writes the object's debug data into a new file in the user's temporary folder and answers
  // its path; answers the empty string, and writes nothing, when there is nothing to show.
  virtual std::string WriteDebugVisualizerFile() const = 0;

 protected:
  ~IDebugVisualizer() = default;
};

}  // namespace qw
