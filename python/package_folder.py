"""Prints the folder, relative to the prefix given, that this interpreter
imports installed packages from: what `cmake --install` installs korvan into.

Debian's interpreter reads /usr/lib/python3/dist-packages (its packages)
and /usr/local/lib/python3.X/dist-packages (the administrator's); any other
interpreter its scheme's site-packages.
"""

import os
import sys
import sysconfig

prefix = os.path.normpath(sys.argv[1])
schemes = sysconfig.get_scheme_names()
version = f"python{sys.version_info.major}.{sys.version_info.minor}"
if "deb_system" in schemes and prefix == "/usr":
    folder = "lib/python3/dist-packages"
elif "deb_system" in schemes:
    folder = f"lib/{version}/dist-packages"
else:
    marker = "/@prefix@"
    path = sysconfig.get_path("platlib", "posix_prefix", vars={"base": marker, "platbase": marker})
    folder = os.path.relpath(path, marker)
print(folder)
