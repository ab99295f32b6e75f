"""The game's table and ball measures, read from game/table_measures.json: the values of
the C++ code's game/table_measures.h (a test of the game checks that the file holds
exactly those), so the art is made with the numbers the game uses, not copies."""

import json
import os

_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                     "game", "table_measures.json")

with open(_PATH, encoding="utf-8") as _file:
    _MEASURES = json.load(_file)

BALL_RADIUS = float(_MEASURES["ball_radius"])        # table units
TABLE_WIDTH = float(_MEASURES["table_width"])        # table units, across (x)
TABLE_LENGTH = float(_MEASURES["table_length"])      # table units, along (y)
FELT_SHARE = float(_MEASURES["felt_share"])          # of the table, each way
FELT_CORNER = float(_MEASURES["felt_corner"])        # the felt's corner from the centre
MODEL_SCALE = float(_MEASURES["model_scale"])        # table units per fitted unit (standard table)
MODEL_STRETCH = float(_MEASURES["model_stretch"])    # the model's stretch across the table
RACK_HALF_STEP = float(_MEASURES["rack_half_step"])  # half the rack's spacing
STATUS_BAR_HEIGHT = int(_MEASURES["status_bar_height"])  # pixels

# Rack (row, column) by object ball number 1 to 15.
RACK_PLACES = {n: tuple(place) for n, place in enumerate(_MEASURES["rack_places"]) if n > 0}
# Colour (r, g, b), 0 to 1, by ball number 0 (the cue ball) to 15.
BALL_COLOURS = {n: tuple(float(c) for c in colour) for n, colour in enumerate(_MEASURES["ball_colors"])}
