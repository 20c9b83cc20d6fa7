#!/usr/bin/env python3
"""Regenerates data/stamm/Banken.csv and data/stamm/PLZOrt.csv from the
public bank directory and postal-code list in ../shared/testdata.

Run from the repository root: python3 scripts/referenzdaten-erzeugen.py [testdata-dir]
"""
import csv
import json
import os
import sys

quelle = sys.argv[1] if len(sys.argv) > 1 else os.path.join("..", "shared", "testdata")
ziel = os.path.join("data", "stamm")

with open(os.path.join(quelle, "iban", "schwifty", "generated_de.json"), encoding="utf-8") as f:
    banken = json.load(f)
# Primary entries first so that a lookup by bank code finds the main office.
banken.sort(key=lambda b: (b["bank_code"], not b.get("primary", False)))
with open(os.path.join(ziel, "Banken.csv"), "w", encoding="utf-8", newline="") as f:
    w = csv.writer(f, delimiter=";", lineterminator="\n")
    w.writerow(["Bankleitzahl", "Bankname", "BIC", "Pruefzifferverfahren"])
    gesehen = set()
    for b in banken:
        schluessel = (b["bank_code"], b["name"], b.get("bic") or "")
        if schluessel in gesehen:
            continue
        gesehen.add(schluessel)
        w.writerow([b["bank_code"], b["name"], b.get("bic") or "", b.get("checksum_algo") or ""])

# Large-customer postcodes carry company names as places; within one postcode
# the towns come first so that a lookup by postcode finds the town.
FIRMA = ("GmbH", " AG", "Bank", " KG", "mbH", "e.V.", "Versicherung", "Sparkasse", " SE", "Gesellschaft")
paare = set()
with open(os.path.join(quelle, "plz", "zipcodes.de.csv"), encoding="utf-8") as f:
    for zeile in csv.DictReader(f):
        paare.add((zeile["zipcode"].zfill(5), zeile["place"].strip()))
def rang(paar):
    plz, ort = paar
    return (plz, any(t in ort for t in FIRMA), ort)
with open(os.path.join(ziel, "PLZOrt.csv"), "w", encoding="utf-8", newline="") as f:
    w = csv.writer(f, delimiter=";", lineterminator="\n")
    w.writerow(["PLZ", "Ort", "Reihenfolge"])
    for n, (plz, ort) in enumerate(sorted(paare, key=rang), 1):
        w.writerow([plz, ort, n])
