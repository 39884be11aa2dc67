#include "analysis/program/banner.hpp"

namespace korvan {

void showBanner(Console& screen) {
  // One statement of 23 lines; the credit lines name the people who keep
  // this program, in general terms.
  static const notation::Layout banner(
      "1X 72('*') / "
      "/ "
      "33X 'KORVAN' / "
      "17X 'FIVE LAYER, LINEAR, ELASTIC PROGRAM' / "
      "12X 'DEVELOPED AND MAINTAINED BY THE KORVAN MAINTAINERS' / "
      "27X 'PAVEMENT ANALYSIS SOFTWARE' / "
      "27X 'OPEN SOURCE DISTRIBUTION' / "
      "27X 'NO POSTAL ADDRESS' / "
      "27X 'CONTACT: THE MAINTAINERS' / "
      "/ "
      "14X 'STRESSES, STRAINS, & DISPLACEMENTS COMPUTED' / "
      "24X 'BY THE PROGRAM \"ORB5\"' / "
      "23X 'FOR LAYERED PAVEMENT STUDIES' / "
      "35X 'BY' / "
      "24X 'ITS ORIGINAL AUTHORS' / "
      "9X 'WORKING IN LAYERED ELASTIC THEORY' / "
      "27X 'PLACE NOT RECORDED' / "
      "27X 'AND MODIFIED BY' / "
      "19X 'THE KORVAN MAINTAINERS' / "
      "/ "
      "1X 72('*') / "
      "/");
  screen.write(banner);
}

}  // namespace korvan
