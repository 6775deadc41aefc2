#!/usr/bin/env bash
# Draws the report artwork (ImageMagick): plain boxes, a square bullet and the Quavix logo.
# Each picture has the size of the place it fills on the 1754 x 2480 page, saved as 24-bit BMP.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
box() {  # name width height: white, an accent bar along the top and a thin rule at the foot
  convert -size "$2x$3" xc:white -fill '#1F4E79' -draw "rectangle 0,0 $(($2 - 1)),5" \
    -fill '#C5CED8' -draw "rectangle 0,$(($3 - 3)) $(($2 - 1)),$(($3 - 1))" -type TrueColor "BMP3:$1"
}
box Box_info.bmp 920 380
box Box_para.bmp 652 380
box Box_feature.bmp 1588 420
convert -size 40x40 xc:white -fill '#1F4E79' -draw "rectangle 4,4 35,35" -fill '#7FB2DD' \
  -draw "rectangle 14,14 25,25" -type TrueColor BMP3:Dot_square.bmp
convert -size 360x120 xc:white -fill none -stroke '#1F4E79' -strokewidth 7 \
  -draw "path 'M 14,62 C 30,14 46,14 60,62 S 90,110 106,62'" \
  -stroke none -fill '#1F4E79' -font "$font" -pointsize 50 -annotate +122+80 'QUAVIX' \
  -type TrueColor BMP3:Logo_Co.bmp
