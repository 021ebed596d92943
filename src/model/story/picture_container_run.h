// Runs that hold a picture. The layout asks them only for the picture's image.
#pragma once

namespace qw {

class OfficeImageReference;

class IPictureContainerRun {
 public:
  virtual OfficeImageReference& Image() const = 0;

 protected:
  ~IPictureContainerRun() = default;
};

}  // namespace qw
