"""Checks problem documents against the JSON Schema of docs/.

    python3 check_schema.py SCHEMA valid DOCUMENT...    every document must pass
    python3 check_schema.py SCHEMA invalid DOCUMENT...  every document must fail

Exit status 0 when each document does as expected, 1 otherwise (naming it).
"""

import json
import sys

import jsonschema


def main(arguments):
    schema_path, expected, *documents = arguments
    with open(schema_path, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = False
    for path in documents:
        try:
            with open(path, encoding="utf-8") as file:
                errors = list(validator.iter_errors(json.load(file)))
        except json.JSONDecodeError as error:
            errors = [error]
        if (expected == "valid") != (not errors):
            failed = True
            reason = errors[0].message if errors else "the schema accepts it"
            print(f"{path}: expected {expected}: {reason}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
