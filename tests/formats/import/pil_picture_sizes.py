#!/usr/bin/python3
# Prints, for every raster picture in the package given, its part name, pixel size and the
# resolution the file states ("-" when none), as python3-pil reads them: the oracle of
# corpus_pictures_test.cpp.
import io
import sys
import zipfile

from PIL import Image

RASTER = (".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff")

with zipfile.ZipFile(sys.argv[1]) as package:
    for name in package.namelist():
        if not name.lower().endswith(RASTER):
            continue
        try:
            image = Image.open(io.BytesIO(package.read(name)))
            width, height = image.size
        except Exception:
            print(f"{name}\tunreadable")
            continue
        dpi = image.info.get("dpi")
        if dpi and dpi[0] and dpi[1]:
            print(f"{name}\t{width}\t{height}\t{float(dpi[0]):.3f}\t{float(dpi[1]):.3f}")
        else:
            print(f"{name}\t{width}\t{height}\t-\t-")
