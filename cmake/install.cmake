# Installation and packaging rules (see packaging/).
